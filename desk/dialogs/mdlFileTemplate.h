#pragma once
// The document templates the installation offers: the CD-label templates in
// the folder Style of the installation.

#include <QString>

#include <vector>

namespace ob {

struct FileTemplateEntry {
    QString title;
    QString fileName;
    QString path;
    int enabled = 0;
    int number = 0; // position from 1
};

// Empties templates and lists the CD-label templates that exist; always true.
bool GetLabelTemplates(int& count, std::vector<FileTemplateEntry>& templates);

} // namespace ob
