#pragma once
// The window tests' measure of wrapped texts: every text a window shows,
// laid out as it is painted, checked for what a reader would see as cut.

#include <QStringList>

class QWidget;

namespace ob::testing {

// One line per text under root that is cut: a line wider than its room (a
// selectable label measured as Qt paints it; a text box that does not wrap
// by its lines), a label too low for its lines, a text reaching past a frame it stands in, a
// button name split over two lines, or a wrapped paragraph whose last line
// is shorter than a third of its longest (a lone "す。"). Hidden widgets are
// passed over.
QStringList CutTexts(const QWidget* root);

// CutTexts(root) once the pending events have run (the layouts settled, the
// wrapped texts given their lines), each line led by "where: ".
QStringList SettledCutTexts(const QWidget* root, const QString& where);

// One line per text under root that a line end splits inside a Japanese
// word ("編集|中", "作|成した", "メディ|ア"): the window's own labels and its
// wrapped text boxes. A selectable label shows a value read from a file and
// is passed over, as are hidden widgets.
QStringList SplitWords(const QWidget* root);

// SplitWords(root) once the pending events have run, each line led by "where: ".
QStringList SettledSplitWords(const QWidget* root, const QString& where);

} // namespace ob::testing
