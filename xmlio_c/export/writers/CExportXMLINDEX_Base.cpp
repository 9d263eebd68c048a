/*
 * Keeps one XML tree in doc_, which the section builders fill, the medium-number setters patch and
 * the save writes out. A derived writer opens the database, calls NewDocument and then appends
 * sections under the root it gets back. The builders fill a detached group and hang it on the root
 * as their last step. A database error while opening becomes a log entry, and one inside
 * BuildSection becomes a finding, so a single bad table does not end the run.
 */
#include "CExportXMLINDEX_Base.h"
#include "project/DbErrors.h"

#include "WriterXml.h"
#include "xml/XmlWriter.h"
#include "basFileExist.h"

namespace ob {

using namespace writers;

bool CExportXMLINDEX_Base::SaveXMLDoc(const QString& fileName)
{
    if (!doc_)
        return false;
    // The data check's copy keeps DEL for the check to report it.
    return xml::SaveDocument(doc_.get(), fileName, HeaderLines(), nullptr,
                             DataCheck() ? xml::DeleteCharacter::Keep : xml::DeleteCharacter::Drop);
}

void CExportXMLINDEX_Base::SetMediaNo(qint32 value)
{
    // The patch changes a document that is already built, so a new medium number needs no rebuild.
    // Index 0 is メディア番号, which the C02 builder adds first.
    CExportIndexWriter::SetMediaNo(value);
    patchBasicInfo(0, value);
}

void CExportXMLINDEX_Base::SetNeedMediaCount(qint32 value)
{
    CExportIndexWriter::SetNeedMediaCount(value);
    patchBasicInfo(1, value);
}

// Only a document that begins with 基礎情報 carries the medium numbers; any
// other first section is left as it is.
void CExportXMLINDEX_Base::patchBasicInfo(int childIndex, qint32 value)
{
    // The setters may run before any document exists; there is then nothing to patch.
    if (!doc_)
        return;
    xml::Node* root = doc_->documentElement();
    xml::Node* basic = root ? root->firstChild() : nullptr;
    if (!basic || basic->nodeType() != xml::NodeType::Element
        || basic->nodeName() != QStringLiteral("基礎情報"))
        return;
    if (xml::Node* target = basic->child(childIndex))
        target->setText(QString::number(value));
}

bool CExportXMLINDEX_Base::OpenIndexDatabase(sql::Database& db)
{
    if (!FileExists(databaseFile_))
        return false;
    // Any SqlError here leads to the read-only attempt below, and each failed attempt is logged,
    // so a project that cannot be opened at all leaves two entries.
    try {
        db.open(databaseFile_, sql::Database::Mode::ReadWrite);
        return true;
    } catch (const sql::SqlError& e) {
        LogDatabaseError("CExportXMLINDEX_Base", e);
        // A project that cannot be written (a read-only file) is still read;
        // only the write-back of the left/right codes is then left out.
    }
    try {
        db.open(databaseFile_, sql::Database::Mode::ReadOnly);
        return true;
    } catch (const sql::SqlError& e) {
        LogDatabaseError("CExportXMLINDEX_Base", e);
        return false;   // the run reports the index file as not made
    }
}

xml::Node* CExportXMLINDEX_Base::NewDocument(const QString& dtdVersion)
{
    // Replacing doc_ frees the previous tree, so node pointers taken from it must not be used
    // afterwards. The returned root belongs to doc_.
    doc_ = std::make_unique<xml::Document>();
    xml::Node* root = doc_->appendChild(NewElement(QStringLiteral("constdata")));
    root->setAttribute(QStringLiteral("DTD_version"), dtdVersion);
    return root;
}

void CExportXMLINDEX_Base::BuildSection(const QString& sectionName, const std::function<void()>& build)
{
    // Only SqlError is caught; other exceptions pass through. Nodes already on the root would stay
    // there, which is why a builder should append its group last.
    try {
        build();
    } catch (const sql::SqlError& e) {
        AddFinding(errorLogs_,
                   QStringLiteral("工事管理ファイルの %1 を作成できませんでした。(%2)")
                       .arg(sectionName, DatabaseErrorText(e)));
    }
}

void CExportXMLINDEX_Base::AppendFacilityInfo(xml::Node* root, const RowValues& koji, const QString& name,
                                              const QString& nameTag)
{
    auto group = NewElement(name);
    AddOptional(group.get(), nameTag, Conv(koji["ShisetsuName"]));
    Append(root, std::move(group));
}

void CExportXMLINDEX_Base::AppendOrdererInfo(xml::Node* root, const RowValues& koji, const QString& name,
                                             const QStringList& tags)
{
    // Columns and tags pair up by position, and the shorter list ends the loop: three tags would
    // leave OrderCode out.
    static const char* const columns[] = {"OrderName1", "OrderName2", "OrderName3", "OrderCode"};
    auto group = NewElement(name);
    for (int i = 0; i < 4 && i < tags.size(); ++i)
        AddText(group.get(), tags[i], Conv(koji[columns[i]]));
    Append(root, std::move(group));
}

void CExportXMLINDEX_Base::AppendContractorInfo(xml::Node* root, const RowValues& koji, const QString& name,
                                                const QString& nameTag, const QString& codeTag)
{
    auto group = NewElement(name);
    AddText(group.get(), nameTag, Conv(koji["CompName"]));
    AddOptional(group.get(), codeTag, Conv(koji["CompCode"]));
    Append(root, std::move(group));
}

void CExportXMLINDEX_Base::AppendReserve(xml::Node* root, sql::Database& db, const QString& name)
{
    // The whole column is read before the root is touched, so a failed read adds nothing. rowid
    // settles the order of rows with equal vno.
    QStringList values;
    for (const QString& value :
         ReadColumn(db, QStringLiteral("tKOJI_RESERVE"), QStringLiteral("Reserve"), QStringLiteral("vno, rowid")))
        values.append(Conv(value));
    AddEach(root, name, values, true);
}

void CExportXMLINDEX_Base::AppendPartiesAndReserve(xml::Node* root, sql::Database& db, const writers::RowValues& koji)
{
    // These three sections use only the row already read and need no BuildSection. 予備 reads its
    // own table, so it is wrapped, and it is tried even without a construction row.
    if (koji.present()) {
        AppendFacilityInfo(root, koji, QStringLiteral("施設情報"), QStringLiteral("施設名称"));
        AppendOrdererInfo(root, koji, QStringLiteral("発注者情報"),
                          {QStringLiteral("発注者-大分類"), QStringLiteral("発注者-中分類"),
                           QStringLiteral("発注者-小分類"), QStringLiteral("発注者コード")});
        AppendContractorInfo(root, koji, QStringLiteral("請負者情報"), QStringLiteral("請負者名"),
                             QStringLiteral("請負者コード"));
    }
    BuildSection(QStringLiteral("予備"), [&] { AppendReserve(root, db, QStringLiteral("予備")); });
}

} // namespace ob
