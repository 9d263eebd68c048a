/*
 * Runs checks against fixture files and reports where the findings or values differ from the
 * expected ones. A fixture is parsed into a header, an XML text and cases; for each case the
 * settings are reset, the edited text is written into a fresh temporary folder, and a runner
 * produces the outcome to compare. The settings file is state shared with the checks under test,
 * so it is cleared before each case and once more after the last. The scripted owner stands apart
 * from this path and answers cancel questions from a queue.
 */
#include "check/testing/GoldenFindings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include "check/CCheckXMLBase.h"
#include "rules/CErrorLogs.h"
#include "Cp932.h"
#include "basRegCtrl2.h"
#include "check/mdlCheckerFactory.h"
#include "xml/XmlPathComment.h"

namespace ob::golden {

namespace {

void applySets(const QStringList& sets, const QString& section)
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    for (const QString& set : sets) {
        // With section xmlchk, "INDEX_C03/ICKojiDate=0" stores 0 under
        // xmlchk/INDEX_C03/ICKojiDate. The first equals sign splits, so a value may hold more of
        // them; an entry without one is passed over.
        const qsizetype eq = set.indexOf(u'=');
        if (eq < 0)
            continue;
        s.setValue(section + u'/' + set.left(eq).trimmed(), set.mid(eq + 1).trimmed());
    }
    // Writes the values out now, so that a check reading the settings file finds them.
    s.sync();
}

void clearCheckSettings(const QString& section)
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    // Removes the group with all keys below it, so no switch of an earlier case lingers.
    s.remove(section);
    s.sync();
}

// Creates the files the text names ({{file:…}}; {{selflink:…}} a link to
// itself) and puts their comments in place.
QString placeFiles(QString text, const QString& project)
{
    static const QRegularExpression re(QStringLiteral("\\{\\{file:([^}]*)\\}\\}"));
    QRegularExpressionMatch m;
    // Each replacement changes the length of the text and makes old match positions stale, so the
    // search starts again from the top.
    while ((m = re.match(text)).hasMatch()) {
        const QString path = project + u'/' + m.captured(1);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // One byte of content is enough, for the file only has to exist and not be empty.
        f.write("x");
        text.replace(m.capturedStart(), m.capturedLength(), xml::EncodePathComment(path));
    }
    // A link to itself in a file's place: it stands there, but its look
    // fails (ELOOP).
    static const QRegularExpression self(QStringLiteral("\\{\\{selflink:([^}]*)\\}\\}"));
    while ((m = self.match(text)).hasMatch()) {
        const QString path = project + u'/' + m.captured(1);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::link(path, path);
        text.replace(m.capturedStart(), m.capturedLength(), xml::EncodePathComment(path));
    }
    return text;
}

} // namespace

bool ScriptedCheckOwner::askCancel()
{
    if (!canceled)
        return false;
    // The press is used up before the answer is given, so one press leads to one question, and a
    // No lets the run go on until the next press.
    canceled = false;
    ++questions;
    return cancelAnswers.isEmpty() ? false : cancelAnswers.takeFirst();
}

void ScriptedCheckOwner::SetCanceled(bool value)
{
    // Resetting the flag to false isn't counted as a press.
    if (value)
        ++cancelPresses;
    canceled = value;
}

// Reads the fixture line by line, with the mode telling what a line means. A file that can't be
// opened gives a fixture without cases, which RunFixture reports instead of passing it as a
// success.
Fixture LoadFixture(const QString& path)
{
    Fixture fx;
    fx.path = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fx;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    enum { Header, Xml, CaseHead, CaseFindings } mode = Header;
    QStringList xmlLines;
    Case* current = nullptr;
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Section marks are tested before the mode, so they end any section; the XML text
        // therefore can't hold a line that begins with one.
        if (line.startsWith(QLatin1String("=== xml"))) {
            mode = Xml;
            continue;
        }
        if (line.startsWith(QLatin1String("=== case:"))) {
            fx.cases.append(Case{});
            // Appending may move the list's elements, so the pointer is taken anew for each case.
            current = &fx.cases.last();
            current->name = line.mid(9).trimmed();
            mode = CaseHead;
            continue;
        }
        // XML lines are kept as they stand, blank ones and those starting with # included.
        if (mode == Xml) {
            xmlLines << line;
            continue;
        }
        // Findings are kept untrimmed because their TABs and trailing blanks count in the
        // comparison. Blank lines and # lines fall through to the skip below.
        if (mode == CaseFindings && !line.trimmed().isEmpty() && !line.startsWith(u'#')) {
            current->findings << line;
            continue;
        }
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        // The first colon splits the line, so a value may itself contain colons.
        const qsizetype colon = line.indexOf(u':');
        const QString key = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (mode == Header) {
            if (key == QLatin1String("set"))
                fx.sets << value;
            else
                fx.header.insert(key, value);
        } else if (key == QLatin1String("findings")) {
            // From here to the next section mark every line that isn't blank or a # line is an
            // expected finding. The other keys of a case must therefore stand before "findings:",
            // or they would be read as findings.
            mode = CaseFindings;
        } else if (key == QLatin1String("set")) {
            current->sets << value;
        } else if (key == QLatin1String("replace")) {
            // "old => new"; an empty new text removes the old one.
            const QString raw = line.mid(colon + 1).mid(1);
            // The search leaves out the blank after the arrow, so "old =>" with nothing behind it
            // still matches. For "2004-06-01 => 2004-07-01" the arrow is at 10, the rest from 13
            // is " 2004-07-01", and one leading blank is dropped. Further blanks on either side
            // belong to the texts.
            const qsizetype arrow = raw.indexOf(QLatin1String(" =>"));
            QString replacement = raw.mid(arrow + 3);
            if (replacement.startsWith(u' '))
                replacement.remove(0, 1);
            current->replaces.append({raw.left(arrow), replacement});
        } else if (key == QLatin1String("with")) {
            const qsizetype eq = value.indexOf(u'=');
            current->with.insert(value.left(eq).trimmed(), value.mid(eq + 1).trimmed());
        } else if (key == QLatin1String("expect")) {
            const qsizetype eq = value.indexOf(u'=');
            current->expect.insert(value.left(eq).trimmed(), value.mid(eq + 1).trimmed());
        }
    }
    // Blank lines that merely set the XML apart from the first case would otherwise end up in the
    // written file.
    while (!xmlLines.isEmpty() && xmlLines.last().trimmed().isEmpty())
        xmlLines.removeLast();
    // Lines are joined with CR LF whatever the fixture uses. A replace entry is a single line, so
    // it can't match across a line end.
    fx.xml = xmlLines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    return fx;
}

QString FindingLine(int tag, int subTag, int info, int subInfo, int type, const QString& message)
{
    // The message goes in last, so a percent sign followed by a digit in it isn't taken for a
    // place marker.
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6").arg(tag).arg(subTag).arg(info).arg(subInfo).arg(type).arg(message);
}

QStringList FindingLines(const CErrorLogs& logs)
{
    QStringList out;
    for (const auto& l : logs)
        out << FindingLine(l->ErrTagID, l->ErrSubTagID, l->ErrInfoID, l->ErrSubInfoID, l->ErrType,
                           l->DisplayMessage());
    return out;
}

// The returned runner holds its own copy of extra and makes a new checker and a new log for every
// case, so nothing carries over between cases.
Runner CheckerRunner(std::function<void(const CCheckXMLBase&, QMap<QString, QString>&)> extra)
{
    return [extra](const Fixture& fx, const Case&, const QString& root, const QString& project) {
        Outcome out;
        std::unique_ptr<CCheckXMLBase> checker = MakeChecker(fx.header.value(QStringLiteral("checker")));
        if (!checker) {
            // An unknown class becomes a finding line, so the case shows up as a difference with
            // the class name in it.
            out.findings << QStringLiteral("(no checker %1)").arg(fx.header.value(QStringLiteral("checker")));
            return out;
        }
        auto logs = std::make_shared<CErrorLogs>();
        checker->SetIsS(fx.header.value(QStringLiteral("iss"), QStringLiteral("1")) == QLatin1String("1"));
        checker->SetFileName(root + u'/' + fx.header.value(QStringLiteral("file")));
        checker->SetErrorLogs(logs);
        checker->SetStandardType(fx.header.value(QStringLiteral("code")).toInt());
        checker->SetSourceRoot(project);
        // The dates are set only when the header names them; otherwise the checker keeps the
        // values it starts with.
        if (fx.header.contains(QStringLiteral("datemin")))
            checker->SetDateMin(fx.header.value(QStringLiteral("datemin")).toInt());
        if (fx.header.contains(QStringLiteral("datemax")))
            checker->SetDateMax(fx.header.value(QStringLiteral("datemax")).toInt());
        const bool result = checker->Check();
        out.findings = FindingLines(*logs);
        out.values.insert(QStringLiteral("Check"), result ? QStringLiteral("True") : QStringLiteral("False"));
        // Read after Check, so a case can expect the dates the check itself has left behind.
        out.values.insert(QStringLiteral("DateMin"), QString::number(checker->DateMin()));
        out.values.insert(QStringLiteral("DateMax"), QString::number(checker->DateMax()));
        out.values.insert(QStringLiteral("StandardTypeName"), checker->StandardTypeName());
        if (extra)
            extra(*checker, out.values);
        return out;
    };
}

QString RunFixture(const QString& path, const Runner& runner)
{
    const Fixture fx = LoadFixture(path);
    if (fx.cases.isEmpty())
        return QStringLiteral("%1: no cases (missing file?)\n").arg(path);
    QString report;
    const QString section = fx.header.value(QStringLiteral("section"), QStringLiteral("xmlchk"));
    for (const Case& c : fx.cases) {
        // The case's "with" values go into a copy, so they don't reach the cases after it.
        Fixture caseFx = fx;
        for (auto it = c.with.constBegin(); it != c.with.constEnd(); ++it)
            caseFx.header.insert(it.key(), it.value());
        // Order matters: clear first, then the fixture's switches, then the case's, so that a case
        // overrides the fixture for the same key.
        clearCheckSettings(section);
        applySets(fx.sets, section);
        applySets(c.sets, section);
        // Made anew in each pass and deleted with its content at the end of it, so a runner must
        // not keep paths into it.
        QTemporaryDir tmp;
        const QString root = tmp.filePath(QStringLiteral("deliverable"));
        const QString project = tmp.filePath(QStringLiteral("project"));
        QDir().mkpath(root);
        QDir().mkpath(project);
        QString text = fx.xml;
        for (const auto& r : c.replaces) {
            // A text that isn't found is reported and the case still runs; one that is found is
            // replaced at every place it occurs.
            if (!text.contains(r.first))
                report += QStringLiteral("[%1] replace: text not found: %2\n").arg(c.name, r.first);
            text.replace(r.first, r.second);
        }
        const QString file = caseFx.header.value(QStringLiteral("file"));
        // Without a written file the placeholders aren't worked through either, so no original
        // files are created for such a case.
        if (!file.isEmpty() && caseFx.header.value(QStringLiteral("write")) != QLatin1String("no")) {
            const QString target = root + u'/' + file;
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile out(target);
            out.open(QIODevice::WriteOnly);
            out.write(Cp932::encode(placeFiles(text, project)));
        }
        // The runner gets the merged header through caseFx, while the case still carries its own
        // sets and expectations.
        Outcome got = runner(caseFx, c, root, project);
        // Paths of original files stand as {project} in the expected lines.
        for (QString& line : got.findings)
            line.replace(project, QStringLiteral("{project}"));
        // The lists must agree in order and number as well as in text.
        if (got.findings != c.findings) {
            report += QStringLiteral("[%1] findings differ\n  expected:\n").arg(c.name);
            for (const QString& l : c.findings)
                report += QStringLiteral("    ") + l + u'\n';
            report += QStringLiteral("  got:\n");
            for (const QString& l : got.findings)
                report += QStringLiteral("    ") + l + u'\n';
        }
        // A missing value compares equal to an empty expected one, so "expect: Name=" also passes
        // when the runner gave no such value.
        for (auto it = c.expect.constBegin(); it != c.expect.constEnd(); ++it)
            if (got.values.value(it.key()) != it.value())
                report += QStringLiteral("[%1] %2: expected %3, got %4\n")
                              .arg(c.name, it.key(), it.value(), got.values.value(it.key(), QStringLiteral("(none)")));
    }
    clearCheckSettings(section);
    return report;
}

} // namespace ob::golden
