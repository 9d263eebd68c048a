#include "frmSelectCode.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "PromptService.h"
#include "basMoveForm.h"
#include "koji/mdlOB1DB.h"
#include "master/CodeDatabases.h"

namespace ob::mgmtinfo {

frmSelectCode::frmSelectCode(PickerKind kind, QWidget* owner)
    : QDialog(owner)
    , picker_(kind)
{
    const PickerLook& look = PickerLookOf(kind);
    setObjectName(QLatin1String(look.objectName));
    setWindowTitle(QString::fromUtf8(look.caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    if (*look.hint)
        v->addWidget(new QLabel(QString::fromUtf8(look.hint)));
    auto* g = new QGridLayout;
    const int levels = picker_.LevelCount();
    // Fewer lists get wider ones.
    const int width = levels >= 4 ? 170 : levels == 3 ? 210 : 280;
    for (int l = 0; l < levels; ++l) {
        auto* list = new QListWidget;
        list->setObjectName(QStringLiteral("lstData%1").arg(l + 1));
        list->setFixedWidth(width);
        list->setMinimumHeight(260);
        const QString caption = look.labels.value(l);
        if (!caption.isEmpty()) {
            auto* label = new QLabel(caption);
            label->setBuddy(list);
            g->addWidget(label, 0, l);
        }
        g->addWidget(list, 1, l);
        lists_ << list;
        connect(list, &QListWidget::currentRowChanged, this, [this, l] { clicked(l); });
        if (l == levels - 1)
            connect(list, &QListWidget::itemDoubleClicked, this, [this] { select(); });
    }
    v->addLayout(g);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdAdd_ = new QPushButton(QString::fromUtf8(look.selectCaption));
    cmdAdd_->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd_->setDefault(true);
    auto* cmdClose = new QPushButton(QStringLiteral("キャンセル"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(cmdAdd_);
    buttons->addWidget(cmdClose);
    v->addLayout(buttons);
    connect(cmdAdd_, &QPushButton::clicked, this, &frmSelectCode::select);
    connect(cmdClose, &QPushButton::clicked, this, &frmSelectCode::reject);
    adjustSize();
    setFixedSize(sizeHint());
    PlaceForm(this, 2, 3);
    refresh();
}

bool frmSelectCode::refreshed(bool ok)
{
    refresh();
    return ok;
}

void frmSelectCode::Let(const QString& name, const QString& value)
{
    picker_.Let(name, value);
    refresh();
}

bool frmSelectCode::Run(const QList<QPair<QString, QString>>& lets)
{
    for (const auto& let : lets)
        Let(let.first, let.second);
    exec();
    return Selected();
}

void frmSelectCode::refresh()
{
    filling_ = true;
    for (int l = 0; l < lists_.size(); ++l) {
        QListWidget* list = lists_.at(l);
        QStringList texts;
        for (const PickerItem& item : picker_.Items(l))
            texts << item.text;
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        if (shown != texts) {
            list->clear();
            list->addItems(texts);
        }
        const int selected = picker_.Selection(l);
        list->setCurrentRow(selected);
        if (selected < 0)
            list->clearSelection();
        list->setToolTip(selected >= 0 ? list->item(selected)->text() : QString());
    }
    cmdAdd_->setEnabled(picker_.CanPick());
    filling_ = false;
}

void frmSelectCode::clicked(int level)
{
    if (filling_)
        return;
    picker_.Select(level, lists_.at(level)->currentRow());
    refresh();
}

void frmSelectCode::select()
{
    if (!cmdAdd_->isEnabled())
        return;
    const QString message = picker_.Pick();
    if (!message.isEmpty()) {
        MsgBox(message, vbExclamation, windowTitle());
        return;
    }
    if (picker_.Selected)
        done(QDialog::Accepted);
}

void frmSelectCode::reject()
{
    picker_.Cancel();
    done(QDialog::Rejected);
}

void frmSelectCode::closeEvent(QCloseEvent* event)
{
    // The close box acts as キャンセル and keeps the dialog for the next use.
    event->ignore();
    reject();
}

frmSelectCode* OpenedCodePicker(frmSelectCode*& slot, PickerKind kind, QWidget* owner, const QString& title)
{
    if (!slot)
        slot = new frmSelectCode(kind, owner);
    bool opened = false;
    switch (kind) {
    case PickerKind::Kosyu:
        opened = slot->OpenShared(mdlOB1DB::CorinsDatabase());
        break;
    case PickerKind::Rosen:
    case PickerKind::Bunya:
    case PickerKind::Keyword:
        opened = slot->OpenShared(mdlOB1DB::CodeDbHandle(mdlOB1DB::CodeDb::Tecris));
        break;
    case PickerKind::Address:
        opened = slot->OpenDatabase(CodeDatabasePath(CodeDatabase::Address));
        break;
    case PickerKind::Order:
        opened = slot->OpenDatabase(CodeDatabasePath(CodeDatabase::Order3));
        break;
    }
    if (!opened) {
        MsgBox(QStringLiteral("ファイルが開けませんでした。ファイルが見つからないかまたは壊れています。"), vbExclamation, title);
        return nullptr;
    }
    return slot;
}

} // namespace ob::mgmtinfo
