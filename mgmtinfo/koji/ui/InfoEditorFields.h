#pragma once
// The field bookkeeping both information editors share: which control stands
// for which of the edition's fields, and the focus events handed to the
// editor's enter and leave rules by field.

#include <QHash>
#include <QWidget>

#include "InfoEditorDialog.h"

namespace ob::mgmtinfo {

template <class Field>
class InfoEditorFields : public InfoEditorDialog {
public:
    QWidget* FieldControl(Field field) const { return fields_.value(field); }

protected:
    using InfoEditorDialog::InfoEditorDialog;

    // control stands for field from now on (the last one bound is the
    // field's control) and its events come to the editor.
    void bindControl(QWidget* control, Field field)
    {
        fields_.insert(field, control);
        fieldOf_.insert(control, field);
        control->installEventFilter(this);
        watchDrops(control);
    }
    QString fieldText(Field field) const { return FieldText(fields_.value(field)); }
    void setFieldText(Field field, const QString& text) { SetFieldText(fields_.value(field), text); }
    // The field still holding the focus (OK pressed with Enter) is left now,
    // so that its value is converted before it is saved.
    void leaveFocusedField()
    {
        QWidget* focus = focusedFieldControl();
        if (focus && fields_.value(fieldOf_.value(focus)) == focus)
            fieldLeft(fieldOf_.value(focus));
    }

    virtual void fieldEntered(Field field) = 0;
    virtual void fieldLeft(Field field) = 0;

    bool isField(QObject* watched) const override { return fieldOf_.contains(watched); }
    void fieldFocusIn(QObject* watched) override { fieldEntered(fieldOf_.value(watched)); }
    void fieldFocusOut(QObject* watched, bool leave) override
    {
        if (leave)
            fieldLeft(fieldOf_.value(watched));
    }

    QHash<Field, QWidget*> fields_;
    QHash<QObject*, Field> fieldOf_;
};

} // namespace ob::mgmtinfo
