/*
 * Paints 16 by 16 icons with QPainter and hands them out by text key. ReportIcon looks the key up
 * in a cache shared by the whole process and calls draw on a miss; draw starts from a transparent
 * canvas, picks a shape by the key and adds the red finding mark last. A key that matches no shape
 * raises no error and gives a picture without one.
 */
#include "ReportIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ob::report {

namespace {

QPixmap canvas()
{
    QPixmap p(16, 16);
    // A new QPixmap has undefined pixels, so it is filled before a painter touches it.
    p.fill(Qt::transparent);
    return p;
}

void findingMark(QPainter& g)
{
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(220, 30, 30));
    g.drawEllipse(QRectF(9.5, 9.5, 6, 6));
    g.setPen(QPen(Qt::white, 1.2));
    g.drawLine(QPointF(12.5, 10.8), QPointF(12.5, 13.2));
    g.drawPoint(QPointF(12.5, 14.4));
}

QPixmap draw(const QString& key)
{
    QPixmap p = canvas();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The mark is decided apart from the shape: "FOLDERB" passes the prefix test for the folder
    // and then gets the mark, while "FOLDER" gets the folder alone.
    const bool marked = key.endsWith(QLatin1Char('B'));
    if (key.startsWith(QLatin1String("ROOT"))) {
        g.setPen(QPen(QColor(40, 70, 140), 1));
        g.setBrush(QColor(120, 160, 220));
        // With a pen 1 wide, an edge at 2.5 covers pixels 2 to 3 exactly, so it stays sharp under
        // antialiasing.
        g.drawRect(QRectF(2.5, 3.5, 11, 10));
        g.setBrush(QColor(230, 240, 255));
        g.drawRect(QRectF(4.5, 5.5, 7, 3));
    } else if (key.startsWith(QLatin1String("FOLDER"))) {
        QPainterPath path;
        path.moveTo(1.5, 4.5);
        path.lineTo(6.5, 4.5);
        path.lineTo(7.5, 6);
        path.lineTo(14.5, 6);
        path.lineTo(14.5, 13.5);
        path.lineTo(1.5, 13.5);
        path.closeSubpath();
        g.setPen(QPen(QColor(160, 120, 20), 1));
        g.setBrush(QColor(250, 210, 90));
        g.drawPath(path);
    } else if (key.startsWith(QLatin1String("CATEGORY"))) {
        g.setPen(QPen(QColor(90, 90, 90), 1));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(3.5, 1.5, 9, 13));
        g.setPen(QPen(QColor(120, 140, 180), 1));
        for (int y : {5, 8, 11})
            g.drawLine(QPointF(5, y + 0.5), QPointF(11, y + 0.5));
    } else if (key == QLatin1String("CLOSE")) {
        g.setPen(QPen(QColor(190, 40, 40), 2.2));
        g.drawLine(QPointF(4, 4), QPointF(12, 12));
        g.drawLine(QPointF(12, 4), QPointF(4, 12));
    } else if (key == QLatin1String("SAVEAS")) {
        g.setPen(QPen(QColor(40, 60, 120), 1));
        g.setBrush(QColor(70, 110, 190));
        g.drawRect(QRectF(2.5, 2.5, 11, 11));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(4.5, 2.5, 7, 4));
        g.drawRect(QRectF(5.5, 9.5, 5, 4));
    } else if (key == QLatin1String("COPY")) {
        g.setPen(QPen(QColor(80, 80, 80), 1));
        g.setBrush(QColor(235, 235, 235));
        g.drawRect(QRectF(2.5, 2.5, 7, 9));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(6.5, 5.5, 7, 9));
    } else if (key == QLatin1String("EXPAND") || key == QLatin1String("COLLAPSE")) {
        g.setPen(QPen(QColor(60, 60, 60), 1));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(3.5, 3.5, 9, 9));
        g.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
        if (key == QLatin1String("EXPAND"))
            g.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
    } else if (key == QLatin1String("FORM")) {
        g.setPen(QPen(QColor(40, 70, 140), 1));
        g.setBrush(QColor(250, 250, 250));
        g.drawRect(QRectF(2.5, 1.5, 11, 13));
        g.setPen(QPen(QColor(40, 150, 60), 1.8));
        g.drawLine(QPointF(4.5, 8), QPointF(7, 10.5));
        g.drawLine(QPointF(7, 10.5), QPointF(11.5, 4.5));
    }
    // Drawn after the shape, or the shape's filled area would cover it.
    if (marked)
        findingMark(g);
    return p;
}

} // namespace

QIcon ReportIcon(const QString& key)
{
    // Entries stay until the program ends, so a key is painted once. There is no lock: like
    // QPixmap itself, this belongs to the GUI thread.
    static QHash<QString, QIcon> cache;
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QIcon(draw(key)));
    return *it;
}

} // namespace ob::report
