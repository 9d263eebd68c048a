#include "QtDataCheckWindows.h"

#include <QWidget>
#include <QWindow>

#include "ReportInputsOf.h"
#include "frmCheckXML.h"
#include "frmDataCheckReportTree.h"

namespace ob {

QtDataCheckWindows::~QtDataCheckWindows() { CloseAll(); }

bool QtDataCheckWindows::IsForm(QObject* owner) const
{
    auto* w = qobject_cast<QWidget*>(owner);
    return w && w->isWindow();
}

void QtDataCheckWindows::ShowCheckSetting(QObject* owner, const Codes& codes, const SelectStandard& selectStandard)
{
    frmCheckXML dialog(qobject_cast<QWidget*>(owner));
    dialog.SetSelectStandard(selectStandard);
    dialog.SetStandardTypeIndexC(codes.indexC);
    dialog.SetStandardTypePhoto(codes.photo);
    dialog.SetStandardTypeDrawingS(codes.drawingS);
    dialog.SetStandardTypeDrawingF(codes.drawingF);
    dialog.exec();
}

bool QtDataCheckWindows::ShowResult(QObject* owner, const CCheckXML& driver)
{
    if (!result_) {
        result_ = new report::frmDataCheckReportTree(qobject_cast<QWidget*>(owner));
        result_->SetReport(ReportInputsOf(driver));
        QObject::connect(result_, &report::frmDataCheckReportTree::Jump, result_,
                         [this](const QString& a, const QString& b, const QString& c, const QString& d,
                                const QString& e) {
                             if (events_.jump)
                                 events_.jump(a, b, c, d, e);
                         });
        QObject::connect(result_, &report::frmDataCheckReportTree::ListHide, result_, [this] {
            if (events_.listHide)
                events_.listHide();
        });
        QObject::connect(result_, &report::frmDataCheckReportTree::ListShow, result_, [this] {
            if (events_.listShow)
                events_.listShow();
        });
        QObject::connect(result_, &report::frmDataCheckReportTree::StartDataCheck, result_, [this] {
            if (events_.startDataCheck)
                events_.startDataCheck();
        });
    }
    // Modeless over its owner (a dialog-type window, so that the window
    // manager keeps it above the main window, which still takes every click).
    if (auto* ownerWidget = qobject_cast<QWidget*>(owner)) {
        result_->winId();
        if (QWindow* handle = result_->windowHandle())
            handle->setTransientParent(ownerWidget->window()->windowHandle());
    }
    result_->setWindowModality(Qt::NonModal);
    if (result_->isMinimized())
        result_->showNormal();
    result_->show();
    result_->raise();
    return true;
}

void QtDataCheckWindows::HideResult()
{
    if (result_)
        result_->hide();
}

void QtDataCheckWindows::CloseAll()
{
    if (result_) {
        result_->hide();
        delete result_.data();
    }
}

} // namespace ob
