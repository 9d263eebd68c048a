// What the construction export writes of a project's addresses and what its
// question before the run asks about them, through the real export: the
// editors' grids are held against these.
#pragma once

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

#include "CExportXML.h"
#include "Cp932.h"
#include "ExportDialogs.h"
#include "QuietOwner.h"
#include "mdlExportWizard.h"
#include "mdlRegistrationCheck.h"

namespace kojitest {

// The questions the export asks about the project's registrations before
// it runs, every one answered 無視.
inline QStringList ExportQuestions(const QString& project)
{
    ob::ScriptedExportDialogs dialogs;
    dialogs.confirmAnswers.assign(8, 1);
    ob::IncludeChoice index{};
    index[ob::kIncludeIndex] = true;
    ob::CheckRegistrations(project + QStringLiteral("/index.dt"), index, dialogs);
    QStringList asked;
    for (const QString& text : dialogs.confirmsShown)
        asked << text;
    return asked;
}

// INDEX_C.XML as the export writes the project into out (the index file
// alone); empty with the export's findings when it fails.
inline QString ExportedIndexText(const QString& project, const QString& out, QString* failure = nullptr)
{
    QDir().mkpath(out);
    ob::bench::QuietOwner owner;
    ob::CExportXML x;
    x.Owner = &owner;
    x.KojiFolder = project;
    x.SaveFolder = out;
    // The index file alone: its values are all it is read for.
    x.ExportMeet = x.ExportPlan = x.ExportOthrs = x.ExportFacility = false;
    x.ExportDrawingS = x.ExportDrawingF = x.ExportPhoto = false;
    if (!x.ExportXML()) {
        if (failure)
            for (const auto& log : x.ErrorLogs())
                *failure += log->ErrCustomMessage + QLatin1Char('\n');
        return {};
    }
    QFile file(out + QStringLiteral("/INDEX_C.XML"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ob::Cp932::decode(file.readAll());
}

// The address part of INDEX_C.XML as the export writes the project into
// out: each 住所情報 as "code:name,name" (newer edition), or, where codes and
// names are two lists, each code with the name at its place as "code:name".
// Empty with the export's findings when it fails.
inline QStringList ExportedAddressGroups(const QString& project, const QString& out, QString* failure = nullptr)
{
    const QString text = ExportedIndexText(project, out, failure);
    if (text.isEmpty())
        return {};
    static const QRegularExpression element(QStringLiteral("<(住所情報|/住所情報|住所コード|住所)>([^<]*)"));
    QStringList groups;
    QStringList codes, names;
    bool inGroup = false;
    auto it = element.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString tag = m.captured(1);
        if (tag == QStringLiteral("住所情報")) {
            inGroup = true;
            codes.clear();
            names.clear();
        } else if (tag == QStringLiteral("/住所情報")) {
            groups << codes.join(QLatin1Char(',')) + QLatin1Char(':') + names.join(QLatin1Char(','));
            inGroup = false;
        } else {
            (tag == QStringLiteral("住所コード") ? codes : names) << m.captured(2);
        }
    }
    if (!inGroup && groups.isEmpty())
        for (qsizetype i = 0; i < qMax(codes.size(), names.size()); ++i)
            groups << codes.value(i) + QLatin1Char(':') + names.value(i);
    return groups;
}

} // namespace kojitest
