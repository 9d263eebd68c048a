/*
 * Paints the pictures for tools, tree nodes and windows with QPainter instead of loading image
 * files. Shapes are given as fractions of the canvas side, so the same drawing code serves 16, 24
 * and 32 pixels, and each finished QIcon holds the three pixmaps. A tool key is first turned into
 * a drawing function, which waits inside an icon engine until a picture or a size is wanted; tree
 * pictures are drawn at the first request for their key. Both lookups keep their results in static
 * caches without a lock, and QPixmap belongs to the GUI thread, so call them from there.
 */
#include "ToolIcons.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace ob {

namespace {

QPixmap canvas(int size)
{
    QPixmap pm(size, size);
    // A new QPixmap has undefined contents, so without this fill the area around a shape would
    // show garbage.
    pm.fill(Qt::transparent);
    return pm;
}

// Coordinates are fractions of s: at 16 pixels the left edge 0.08 falls at 1.28, at 32 pixels at
// 2.56. The painter keeps the pen and brush set here, so a caller that draws on top must set its
// own.
void drawFolder(QPainter& p, int s, bool open, const QColor& colour)
{
    QPainterPath tab;
    tab.moveTo(s * 0.08, s * 0.25);
    tab.lineTo(s * 0.38, s * 0.25);
    tab.lineTo(s * 0.46, s * 0.35);
    tab.lineTo(s * 0.92, s * 0.35);
    tab.lineTo(s * 0.92, s * 0.85);
    tab.lineTo(s * 0.08, s * 0.85);
    tab.closeSubpath();
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(colour);
    p.drawPath(tab);
    // The flap goes over the finished body in a lighter tone with the same outline pen. Its top
    // edge is shifted to the right of its bottom edge, which makes it look tilted forward.
    if (open) {
        QPainterPath flap;
        flap.moveTo(s * 0.18, s * 0.48);
        flap.lineTo(s * 0.98, s * 0.48);
        flap.lineTo(s * 0.86, s * 0.85);
        flap.lineTo(s * 0.06, s * 0.85);
        flap.closeSubpath();
        p.setBrush(colour.lighter(125));
        p.drawPath(flap);
    }
}

void drawDocument(QPainter& p, int s, const QColor& line)
{
    QPainterPath page;
    page.moveTo(s * 0.2, s * 0.08);
    page.lineTo(s * 0.62, s * 0.08);
    page.lineTo(s * 0.82, s * 0.28);
    page.lineTo(s * 0.82, s * 0.92);
    page.lineTo(s * 0.2, s * 0.92);
    page.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setPen(QPen(line, 1));
    // Gives four text lines, at 0.4, 0.54, 0.68 and 0.82 of the height; the next step, 0.96, would
    // lie below the page's edge at 0.92.
    for (double y = 0.4; y < 0.85; y += 0.14)
        p.drawLine(QPointF(s * 0.3, s * y), QPointF(s * 0.72, s * y));
}

// A rounded badge with one character: the pictures of most tools.
QIcon badge(const QString& glyph, const QColor& colour)
{
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pm = canvas(size);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colour.darker(150), 1));
        p.setBrush(colour);
        // The half-pixel inset centres the 1-pixel outline on the outermost pixels; a rectangle
        // starting at 0 would lose half of its outline outside the pixmap.
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size * 0.2, size * 0.2);
        QFont f;
        // The glyph's height follows the badge and is cut to whole pixels: 9 for size 16, 14 for
        // 24 and 19 for 32.
        f.setPixelSize(int(size * 0.62));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// Runs draw once per size on a fresh canvas, passing the side length in pixels. The callback is
// finished with when this returns, so it may capture by value or refer to the caller's locals.
QIcon painted(const std::function<void(QPainter&, int)>& draw)
{
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pm = canvas(size);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, size);
        // The painter has to let go of the pixmap before the icon takes its copy.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// The two triangles mirror each other about the middle: the tip at 0.15 becomes 0.85, and the base
// at 0.7 becomes 0.3.
QIcon arrow(bool up)
{
    return painted([up](QPainter& p, int s) {
        QPolygonF tri;
        if (up)
            tri << QPointF(s * 0.5, s * 0.15) << QPointF(s * 0.88, s * 0.7) << QPointF(s * 0.12, s * 0.7);
        else
            tri << QPointF(s * 0.5, s * 0.85) << QPointF(s * 0.88, s * 0.3) << QPointF(s * 0.12, s * 0.3);
        p.setPen(QPen(QColor(20, 80, 20), 1));
        p.setBrush(QColor(60, 160, 60));
        p.drawPolygon(tri);
    });
}

// Draws its picture when it is first asked for one. The window builds every
// tool's action before its first paint, but most pictures sit in menus not yet
// opened: drawing them all at every size held the start back.
class DrawnOnFirstUse : public QIconEngine {
public:
    explicit DrawnOnFirstUse(std::function<QIcon()> draw) : draw_(std::move(draw)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    // The size comes in device pixels; the drawn icon chooses among its
    // pixmaps as it would for a screen of ratio 1.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    // Asking for a size also triggers the drawing, because the answer comes from the pixmaps of
    // the real icon.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // A copy taken before the drawing carries the function along and draws for itself later; one
    // taken afterwards shares the finished icon.
    QIconEngine* clone() const override { return new DrawnOnFirstUse(*this); }

private:
    // Every request goes through here. A set draw_ means "not drawn yet"; clearing it after the
    // call makes later requests reuse icon_ and frees what the function captured.
    const QIcon& icon()
    {
        if (draw_) {
            icon_ = draw_();
            draw_ = nullptr;
        }
        return icon_;
    }

    std::function<QIcon()> draw_;
    QIcon icon_;
};

// How a tool's picture is drawn; empty for tools without one.
std::function<QIcon()> toolIconDrawing(const QString& key)
{
    const QColor blue(40, 90, 170), green(40, 130, 70), red(180, 50, 50), orange(200, 120, 30),
        purple(110, 70, 150), grey(100, 100, 110), teal(30, 130, 140);
    if (key == QLatin1String("FILE_NEW"))
        return [] {
            return painted([](QPainter& p, int s) {
                drawDocument(p, s, QColor(140, 140, 140));
                // Needed because drawDocument leaves its thin line pen set. The plus is centred at
                // 0.72, 0.75 with arms of 0.2, so at 32 pixels each arm is 6.4 pixels long.
                p.setPen(QPen(QColor(200, 150, 0), 2));
                p.drawLine(QPointF(s * 0.72, s * 0.55), QPointF(s * 0.72, s * 0.95));
                p.drawLine(QPointF(s * 0.52, s * 0.75), QPointF(s * 0.92, s * 0.75));
            });
        };
    if (key == QLatin1String("FILE_OPEN"))
        return [] { return painted([](QPainter& p, int s) { drawFolder(p, s, true, QColor(240, 200, 80)); }); };
    if (key == QLatin1String("FILE_CLOSE"))
        return [] { return painted([](QPainter& p, int s) { drawFolder(p, s, false, QColor(200, 170, 90)); }); };
    if (key == QLatin1String("MOVE_UP"))
        return [] { return arrow(true); };
    if (key == QLatin1String("MOVE_DOWN"))
        return [] { return arrow(false); };
    // Built once, by the first key that gets past the tests above; later calls only search it.
    static const QHash<QString, std::pair<QString, QColor>> badges{
        {"FILE_XMLEXPORT", {"出", green}},     {"EDIT_CUT", {"切", grey}},
        {"EDIT_COPY", {"写", grey}},           {"EDIT_PASTE", {"貼", grey}},
        {"EDIT_DELETE", {"削", red}},          {"SHOW_KOJIINFO", {"工", blue}},
        {"TOOL_PHOTO", {"写", teal}},          {"TOOL_DATACHK", {"検", orange}},
        {"TOOL_CHKLIST", {"結", orange}},      {"DATA_SEARCH", {"探", purple}},
        {"HELP_CONTENTS", {"?", blue}},        {"DATA_DOCADD", {"題", green}},
        {"DATA_FILEADD", {"+", green}},        {"DATA_TEMPLATE", {"型", green}},
        {"COMMIT_SORT_ORDER", {"確", purple}}, {"DATA_FILEINFO", {"i", blue}},
        {"SHELL_PROPERTIES", {"性", grey}},    {"VIEW_EXPAND", {"+", grey}},
        {"VIEW_COLLAPSE", {"-", grey}},        {"WEB_TALVERN", {"W", teal}},
        {"WEB_DOWNLOAD", {"W", teal}},         {"WEB_SUPPORT", {"W", teal}},
    };
    const auto it = badges.constFind(key);
    if (it == badges.constEnd())
        return {};
    // Glyph and colour are captured as copies, so the function holds no reference into the table.
    return [glyph = it->first, colour = it->second] { return badge(glyph, colour); };
}

} // namespace

QIcon ToolIcon(const QString& key)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(key);
    if (it == cache.end()) {
        std::function<QIcon()> draw = toolIconDrawing(key);
        // An unknown key gets a plain null QIcon, since an icon with an engine of this class would
        // not report itself as null. That empty result is cached too, so the key is looked up
        // once.
        it = cache.insert(key, draw ? QIcon(new DrawnOnFirstUse(std::move(draw))) : QIcon());
    }
    return *it;
}

// Unlike ToolIcon this draws at once and never returns a null icon: a key that is not "koji",
// "close" or "open" gets the document picture.
QIcon TreeIcon(const QString& key)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QIcon icon;
    if (key == QLatin1String("koji"))
        icon = painted([](QPainter& p, int s) {
            p.setPen(QPen(QColor(60, 60, 60), 1));
            p.setBrush(QColor(230, 180, 40));
            p.drawRect(QRectF(s * 0.15, s * 0.45, s * 0.7, s * 0.4));
            QPolygonF roof;
            roof << QPointF(s * 0.08, s * 0.48) << QPointF(s * 0.5, s * 0.12) << QPointF(s * 0.92, s * 0.48);
            p.setBrush(QColor(200, 70, 50));
            // Painted after the walls so that it covers their top edge: the walls begin at 0.45
            // and the eaves lie at 0.48.
            p.drawPolygon(roof);
        });
    else if (key == QLatin1String("close") || key == QLatin1String("open"))
        icon = painted([open = key == QLatin1String("open")](QPainter& p, int s) {
            drawFolder(p, s, open, QColor(240, 200, 80));
        });
    else
        icon = painted([](QPainter& p, int s) { drawDocument(p, s, QColor(70, 110, 190)); });
    cache.insert(key, icon);
    return icon;
}

QIcon FormIcon()
{
    return TreeIcon(QStringLiteral("koji"));
}

// Not cached: each call draws the badge again, so a caller that needs it often should keep the
// icon.
QIcon HelpIcon()
{
    return badge(QStringLiteral("?"), QColor(40, 110, 200));
}

} // namespace ob
