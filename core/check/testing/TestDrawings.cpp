#include "check/testing/TestDrawings.h"

#include <QFile>

namespace ob::testdrawings {

bool WriteLongDrawing(const QString& path, int megabytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray head = QByteArray("ISO-10303-21;\nHEADER;\nFILE_NAME('D0PL001Z.P21','',(''),(''),'','','');\nENDSEC;\n"
                                       "DATA;\n#1=PRESENTATION_LAYER_ASSIGNMENT('")
                            + kLayer + "','',(#9));\n";
    QByteArray block;
    while (block.size() < (1 << 20))
        block += "#9=TEXT_LITERAL('','drawing text of a huge sheet',#8,'baseline',.RIGHT.,#7);\n";
    if (f.write(head) != head.size())
        return false;
    for (int i = 0; i < megabytes; ++i)
        if (f.write(block) != block.size())
            return false;
    const QByteArray tail = "ENDSEC;\nEND-ISO-10303-21;\n";
    return f.write(tail) == tail.size() && f.flush();
}

} // namespace ob::testdrawings
