#pragma once
// The main window's splitter bars: a thin bar with a resize cursor that may
// draw a 3-D groove (two lines) and passes its mouse events on; the window
// turns drags into layout sizes.

#include <QWidget>

namespace ob {

class USplitter : public QWidget {
    Q_OBJECT
public:
    USplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

    Qt::Orientation orientation() const { return orientation_; }
    bool LineVisible() const { return lineVisible_; }
    void SetLineVisible(bool visible);

signals:
    // Positions within the bar, in pixels.
    void MouseDown(Qt::MouseButton button, QPoint pos);
    void MouseMove(Qt::MouseButtons buttons, QPoint pos);
    void MouseUp(Qt::MouseButton button, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::Orientation orientation_;
    bool lineVisible_ = false;
};

// Splitter between panes stacked vertically (a horizontal bar).
class UHorzSplitter : public USplitter {
    Q_OBJECT
public:
    explicit UHorzSplitter(QWidget* parent = nullptr) : USplitter(Qt::Horizontal, parent) {}
};

// Splitter between panes side by side (a vertical bar).
class UVertSplitter : public USplitter {
    Q_OBJECT
public:
    explicit UVertSplitter(QWidget* parent = nullptr) : USplitter(Qt::Vertical, parent) {}
};

} // namespace ob
