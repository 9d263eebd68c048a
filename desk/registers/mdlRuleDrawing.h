#pragma once
// The drawing registers: order drawings (tDRAWING_S, table code 27, kind 0,
// folder DRAWINGS) and completion drawings (tDRAWING_F, 31, kind 1,
// DRAWINGF). One register per table code, chosen through the parameter
// table; drawings keep zumenid = vno = 1..n, each with at most one file
// (and the raster images of the same name beside it), reserve lines,
// reference points, new layers and the meeting-record links that name it.

#include "Document.h"
#include "DocumentRegister.h"
#include "FileListRows.h"
#include "RegisterHost.h"
#include "RegisterViews.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace ob {

// The names that make one drawing register. Table and column names come only from here.
struct DrawingRegisterDef {
    int code;                    // 27 or 31
    int kind;                    // 0 order, 1 completion
    const char* table;           // tDRAWING_S
    const char* reserveTable;    // tDRAWING_S_RESERVE
    const char* blTable;         // reference points by latitude and longitude
    const char* xyTable;         // reference points by plane coordinates
    const char* layerTable;
    const char* folderTable;     // sub-folders of the deliverable's drawing folder
    const char* kosyuTable;      // user-added target work types
    const char* folder;          // DRAWINGS, below the project folder
    const char16_t* rowPrefix;   // "docdrws"
    const char16_t* subFolderPrefix;  // "drawings_folder"
    int historyBase;             // 0 or 16: name, maker, software, scale, address, storage
    int zumenType;               // ZumenType of the meeting-record links
};

// The definition of table code 27 or 31 (nullptr for others), or of kind 0 or 1.
const DrawingRegisterDef* DrawingRegister(int tableCode);
const DrawingRegisterDef& DrawingRegisterOfKind(int kind);

// The deliverable name of a drawing file follows its number and extension:
// an 8-character name (or one with "." and more after the 8th character)
// keeps characters 1-4 and 8 and takes the number in three digits; any other
// name gives an empty text.
QString MakeOutputFileName(const QString& outputFileName, const QString& extension, const QString& zumenNo);

// The raster images that accompany a drawing file, in the order they are looked for.
extern const char16_t* const kDrawingImageExtensions[7];

class mdlRuleDrawing : public DocumentRegister {
public:
    // tableCode 27 or 31; any other code serves the order drawings.
    mdlRuleDrawing(IRegisterHost& host, int tableCode);

    const DrawingRegisterDef& Def() const { return def_; }

    // ---- Document list ----
    void SetListColumns(ListViewModel& list) const override;
    void FillListItem(ListViewModel& list, ListRow& row, const RowValues& values, const ListedFile& file, int width);
    static void PadNumberColumns(ListViewModel* list) { PadFileNumberColumns(list); }
    int CountFiles(qint32 id) override;
    int CountDocuments(qint32 selector) override;
    int CountDocuments() { return CountDocuments(0); }
    void FillDocumentList(ListViewModel* list, qint32 selector) override;
    void FillDocumentList(ListViewModel* list) { FillDocumentList(list, 0); }
    void RefreshListItem(qint32 id, ListViewModel* list) override;
    // Drawings have no nodes of their own in the folder tree.
    void RefreshTreeNode(qint32, TreeViewModel*) override {}
    Documents GetDocumentNodes(qint32) override { return {}; }
    // The register's sub-folders; none under the 2003 editions (codes 2 and 3).
    Documents GetSubFolderNodes(int kind);
    // The twelve input histories and the two sub-folder lists, order drawings first.
    void LoadHistoryLists() override;
    QString CachedHistoryList(int code) const { return histories_.value(code); }
    QString CachedSubFolderList(int kind) const { return subFolders_[kind == 0 ? 0 : 1]; }

    // ---- Drawings, files and order ----
    // Adds the next drawing (default name when name is empty); its zumenid, 0 on failure.
    qint32 AddDocument(ListViewModel* list, const QString& name, const QString& softwareName);
    // Registers or replaces the drawing's file (with its images); true when registered.
    bool SetDrawingFile(qint32 id, const QString& source, DetailGridModel* grid);
    // Removes the drawing's file after asking; true when removed or there was none.
    bool DeleteDrawingFile(qint32 id, DetailGridModel* grid);
    bool DeleteDocument(qint32 id, TreeViewModel* tree, ListViewModel* list) override;
    void ReorderDocuments(const QList<qint32>& newOrder, ListViewModel* list, TreeViewModel* tree) override;

    // Copies (overwriting) a drawing file and the images of its name; true
    // when the file and every image were copied, else failed gets why (errno,
    // 0 when the source is no file).
    static bool CopyDrawingFile(const QString& source, const QString& target, int* unlisted = nullptr,
                                int* failed = nullptr);

    // ---- Target work types ----
    QString TargetKosyuText(int kind, const QString& number);
    QString TargetKosyuTextElectric(int kind, const QString& number);

    // ---- Property grid ----
    void FillDetailGrid(DetailGridModel* grid, qint32 id) override;
    void SetGridComboList(DetailGridModel* grid) const override;
    void SaveDetailCell(DetailGridModel* grid, qint32 id, int row, QString& value, int& cancel) override;
    QString GetCoordinateBLText(int kind, qint32 linkId);
    QString GetCoordinateXYText(int kind, qint32 linkId);
    QString GetLayerText(int kind, qint32 linkId);
    // The stored added drawing type of a drawing: its mark and its note
    // (empty texts when there is none or it cannot be read).
    QPair<QString, QString> AddedZumenType(qint32 id);
    const QString& CurrentFileExt() const { return currentFileExt_; }
    const QString& CurrentZumenNo() const { return currentZumenNo_; }

    // The drawing-standard code of the register and the field rule block it selects.
    int StandardCode() const;
    int Block() const;

private:
    QString Folder() const;
    QString RowKey(qint32 id) const;
    int PaddingWidthNow();
    QString KosyuText(int kind, const QString& number, bool electric);
    void ReloadHistory(int code);

    IRegisterHost& host_;
    const DrawingRegisterDef& def_;
    QMap<int, QString> histories_;
    QString subFolders_[2];
    QString currentFileExt_;
    QString currentZumenNo_;
};

} // namespace ob
