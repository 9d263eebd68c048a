#pragma once
// A tree node proposed by a register, and the ordered collection of them that
// the tree builder receives. The caller owns what it receives.

#include <QHash>
#include <QList>
#include <QString>

namespace ob {

struct Document {
    QString Key;
    QString SubKey;
    QString Text;
    qint32 ID = 0;
};

class Documents {
public:
    // Appends a document; false (and nothing added) when a non-empty key is already present.
    bool Add(const QString& key, const QString& text, qint32 id = 0);
    int Count() const { return int(items_.size()); }
    // 1-based position, as the tree builder counts.
    const Document& Item(int index) const { return items_.at(index - 1); }
    const Document* Find(const QString& key) const;
    void Remove(const QString& key);

    QList<Document>::const_iterator begin() const { return items_.begin(); }
    QList<Document>::const_iterator end() const { return items_.end(); }

private:
    QList<Document> items_;
    // Position of each keyed document: registers propose thousands of nodes,
    // and a walk per Add would make building the tree quadratic.
    QHash<QString, qsizetype> index_;
};

} // namespace ob
