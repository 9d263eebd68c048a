/*
 * Keeps all widgets and behaviour in one form class and puts three thin wrappers over it, each
 * fixing a variant and forwarding the calls of its own interface. A wrapper reaches its form
 * through a holder that notices when the owner window has deleted it. Callers set name, values and
 * candidate lists, call ShowModal, then check Edit() before using the getters.
 */
#pragma once
// The "オリジナルファイル情報" dialog in its three variants: the older edition
// (software and contents), the newer one (with the Japanese name) and the
// newer one of other documents (with serial number and reserve lines). The
// dialog never writes the database; its caller does.

#include <QDialog>
#include <QPointer>

#include "IEditOrgFileInfo.h"
#include "IEditOrgFileInfo2.h"
#include "IEditOrgFileInfoOthrs.h"
#include "OrgFileInfoRules.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

namespace ob {

// Offers the accessors of all variants. For a field its variant lacks, a setter does nothing and a
// getter returns an empty string.
class frmEditOrgFileInfoForm : public QDialog {
    Q_OBJECT
public:
    frmEditOrgFileInfoForm(OrgFileInfoVariant variant, QWidget* owner);

    // False until OK is pressed, and set back to false by Cancel.
    bool Edit() const { return edit_; }
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& value);
    QString SerialNo() const;
    void SetSerialNo(const QString& value);
    QString FileTitleJP() const;
    void SetFileTitleJP(const QString& value);
    QString Software() const;
    void SetSoftware(const QString& value);
    QString Contents() const;
    void SetContents(const QString& value);
    QString Reserve() const;
    void SetReserve(const QString& value);
    qint32 EditType() const { return editType_; }
    // Changes no widget; the value just enters the length limit when the contents are converted.
    void SetEditType(qint32 value) { editType_ = value; }
    void SetComboSoftware(const QString& list);
    void SetComboContents(const QString& list);
    void ShowModal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LeaveCombo(QComboBox* combo);
    // Conversion steps for one field, shared by eventFilter and OnOK.
    void LeaveReserve();
    bool FileThere();
    void OnOK();

    // Fixed at construction: decides which fields exist, which help topic opens and which limits
    // apply.
    OrgFileInfoVariant variant_;
    bool edit_ = false;
    bool closing_ = false; // leaving a field while the dialog closes converts nothing twice
    qint32 editType_ = 0;
    // The full name, while txtFileTitle_ shows its last part.
    QString fileName_;
    // Null except in the NewerOthers variant.
    QLineEdit* txtSerialNo_ = nullptr;
    QLineEdit* txtFileTitle_;
    // Null in the Older variant.
    QComboBox* cboFileTitleJP_ = nullptr;
    QComboBox* cboSoftware_;
    QComboBox* cboContents_;
    // Null except in the NewerOthers variant.
    QPlainTextEdit* txtReserve_ = nullptr;
    // A child of the form, so it is deleted with it and cannot fire afterwards.
    QTimer* noticeTimer_;
};

// Owns the form unless its owner window already deleted it.
class OrgFileInfoFormHolder {
public:
    explicit OrgFileInfoFormHolder(frmEditOrgFileInfoForm* form) : form_(form) {}
    // An owner window deletes its child form when it is destroyed. The QPointer is null from then
    // on, and deleting null does nothing, so the form is not deleted twice.
    ~OrgFileInfoFormHolder() { delete form_.data(); }
    // Not copyable: the first copy to be destroyed would delete the form while the other still
    // used it.
    OrgFileInfoFormHolder(const OrgFileInfoFormHolder&) = delete;
    OrgFileInfoFormHolder& operator=(const OrgFileInfoFormHolder&) = delete;
    // Null once the owner has deleted the form, so the wrappers' calls need the owner to be alive.
    frmEditOrgFileInfoForm* operator->() const { return form_.data(); }
    // Lets Widget() return the holder directly; gives null after the form is gone.
    operator QWidget*() const { return form_.data(); }

private:
    QPointer<frmEditOrgFileInfoForm> form_;
};

// The three registered windows over the one form.
class frmEditOrgFileInfo : public IEditOrgFileInfo {
public:
    explicit frmEditOrgFileInfo(QWidget* owner) : form_(new frmEditOrgFileInfoForm(OrgFileInfoVariant::Older, owner)) {}
    QWidget* Widget() override { return form_; }
    // The argument is ignored: the owner passed to the constructor is the parent. The other two
    // wrappers do the same.
    void ShowModal(QWidget*) override { form_->ShowModal(); }
    void SetFileName(const QString& v) override { form_->SetFileName(v); }
    QString Software() const override { return form_->Software(); }
    void SetSoftware(const QString& v) override { form_->SetSoftware(v); }
    QString Contents() const override { return form_->Contents(); }
    void SetContents(const QString& v) override { form_->SetContents(v); }
    // This wrapper alone passes on an edit type; the forms of the other two keep 0.
    void SetEditType(qint32 v) override { form_->SetEditType(v); }
    bool Edit() const override { return form_->Edit(); }
    void SetComboSoftware(const QString& c) override { form_->SetComboSoftware(c); }
    void SetComboContents(const QString& c) override { form_->SetComboContents(c); }

private:
    OrgFileInfoFormHolder form_;
};

// Adds the Japanese name to software and contents.
class frmEditOrgFileInfo2 : public IEditOrgFileInfo2 {
public:
    explicit frmEditOrgFileInfo2(QWidget* owner) : form_(new frmEditOrgFileInfoForm(OrgFileInfoVariant::Newer, owner)) {}
    QWidget* Widget() override { return form_; }
    void ShowModal(QWidget*) override { form_->ShowModal(); }
    void SetFileName(const QString& v) override { form_->SetFileName(v); }
    QString FileTitleJP() const override { return form_->FileTitleJP(); }
    void SetFileTitleJP(const QString& v) override { form_->SetFileTitleJP(v); }
    QString Software() const override { return form_->Software(); }
    void SetSoftware(const QString& v) override { form_->SetSoftware(v); }
    QString Contents() const override { return form_->Contents(); }
    void SetContents(const QString& v) override { form_->SetContents(v); }
    bool Edit() const override { return form_->Edit(); }
    void SetComboSoftware(const QString& c) override { form_->SetComboSoftware(c); }
    void SetComboContents(const QString& c) override { form_->SetComboContents(c); }

private:
    OrgFileInfoFormHolder form_;
};

// The fullest variant, with the reserve text and the serial number.
class frmEditOrgFileInfoOthrs : public IEditOrgFileInfoOthrs {
public:
    explicit frmEditOrgFileInfoOthrs(QWidget* owner) : form_(new frmEditOrgFileInfoForm(OrgFileInfoVariant::NewerOthers, owner)) {}
    QWidget* Widget() override { return form_; }
    void ShowModal(QWidget*) override { form_->ShowModal(); }
    void SetFileName(const QString& v) override { form_->SetFileName(v); }
    // There is no getter beside it, since the serial number is shown read-only and the caller
    // already has it.
    void SetSerialNo(const QString& v) override { form_->SetSerialNo(v); }
    QString FileTitleJP() const override { return form_->FileTitleJP(); }
    void SetFileTitleJP(const QString& v) override { form_->SetFileTitleJP(v); }
    QString Software() const override { return form_->Software(); }
    void SetSoftware(const QString& v) override { form_->SetSoftware(v); }
    QString Contents() const override { return form_->Contents(); }
    void SetContents(const QString& v) override { form_->SetContents(v); }
    // Lines come back separated by \r\n, with blanks at both ends removed.
    QString Reserve() const override { return form_->Reserve(); }
    void SetReserve(const QString& v) override { form_->SetReserve(v); }
    bool Edit() const override { return form_->Edit(); }
    void SetComboSoftware(const QString& c) override { form_->SetComboSoftware(c); }
    void SetComboContents(const QString& c) override { form_->SetComboContents(c); }

private:
    OrgFileInfoFormHolder form_;
};

} // namespace ob
