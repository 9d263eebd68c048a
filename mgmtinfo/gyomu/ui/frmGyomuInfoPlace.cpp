// The place page: the boundary boxes and the older form's station and
// distance-mark boxes as they take input, move on and are left, the
// boundary-order caution and "対象地域なし".
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "frmGyomuInfo.h"
#include "frmGyomuInfoUi.h"
#include "koji/KojiKyokaiRules.h"
#include "koji/KojiStringConv.h"

namespace ob::mgmtinfo {

namespace {

using F = GyomuField;

// The focus order of the place boxes, from the first that takes part.
QVector<GyomuField> placeChain(GyomuEdition edition)
{
    QVector<GyomuField> chain;
    if (edition == GyomuEdition::Older)
        for (int f = int(F::PlacePSn); f <= int(F::PlaceMEm); ++f)
            chain << GyomuField(f);
    for (int f = int(F::DWDo); f <= int(F::DSByou); ++f)
        chain << GyomuField(f);
    return chain;
}

} // namespace

QWidget* frmGyomuInfo::nextOf(GyomuField field) const
{
    const QVector<GyomuField> chain = placeChain(edition_);
    const int i = int(chain.indexOf(field));
    if (i < 0)
        return nullptr;
    return fields_.value(i + 1 < chain.size() ? chain.at(i + 1) : F::Shisetsu);
}

QWidget* frmGyomuInfo::previousOf(GyomuField field) const
{
    const QVector<GyomuField> chain = placeChain(edition_);
    const int i = int(chain.indexOf(field));
    if (i > 0)
        return fields_.value(chain.at(i - 1));
    // The newer form's first boundary box goes back into the datum.
    return i == 0 && edition_ == GyomuEdition::Newer ? fields_.value(F::Land) : nullptr;
}

void frmGyomuInfo::boundaryEdited(QLineEdit* box)
{
    const GyomuField field = fieldOf_.value(box);
    if (!isVisible() || QApplication::focusWidget() != box)
        return;
    const bool newer = edition_ == GyomuEdition::Newer;
    int limit = 0; // the station boxes move on only when full
    if (IsBoundaryField(field)) {
        const bool degrees = BoundaryPartOf(field) == 0;
        // The "no area" nines are typed without the focus running on.
        if (newer && WaitsForNines(box->text(), degrees))
            return;
        limit = degrees ? 18 : 6;
    }
    if (!BoundaryBoxFull(box, limit, !newer))
        return;
    if (QWidget* next = nextOf(field))
        next->setFocus(Qt::TabFocusReason);
}

bool frmGyomuInfo::backspaceToPrevious(QLineEdit* box)
{
    if (!box || !isVisible() || !box->text().isEmpty())
        return false;
    QWidget* previous = previousOf(fieldOf_.value(box));
    if (!previous)
        return false;
    backInto(previous);
    return true;
}

void frmGyomuInfo::leaveBoundary(GyomuField field)
{
    auto* box = qobject_cast<QLineEdit*>(fields_.value(field));
    const QString text = box->text();
    // "9999" stands for "no area": kept as typed, help and caution untouched.
    if (edition_ == GyomuEdition::Newer && BoundaryPartOf(field) == 0 && !text.trimmed().isEmpty()
        && KyokaiValue(text) == 9999)
        return;
    if (!text.trimmed().isEmpty()) {
        const QString left = LeaveBoundaryText(edition_, field, text);
        if (left != text)
            box->setText(left);
        armNotice();
    }
    ui_->help->clear();
    UpdateBoundaryCaution();
}

void frmGyomuInfo::leaveStation(GyomuField field)
{
    auto* box = qobject_cast<QLineEdit*>(fields_.value(field));
    if (!box->text().isEmpty()) {
        const int width = field == F::PlacePSn || field == F::PlacePEn ? 4 : 3;
        box->setText(ConvertFieldText(edition_, PadDigits(box->text(), width), ConversionIdOf(edition_, field)));
        armNotice();
    }
    ui_->help->clear();
}

void frmGyomuInfo::UpdateBoundaryCaution()
{
    ShowBoundaryCaution(ui_->caution, ui_->coords);
}

QString frmGyomuInfo::CheckBoundaryRanges() const
{
    Boundary place[bsCount];
    ReadBoundaryBoxes(ui_->coords, place);
    return mgmtinfo::CheckBoundaryRanges(edition_, place);
}

void frmGyomuInfo::resetKyokai()
{
    ClearBoundaryBoxes(ui_->coords);
    UpdateBoundaryCaution();
}

} // namespace ob::mgmtinfo
