// Design-field and keyword rows of a small Tecris.dat: a division whose lower
// levels hold one entry each (one with a Null name), a group without
// keywords, and the main-work-content codes.
#pragma once

#include <QString>
#include <QStringList>

namespace gyomutest {

inline QStringList tecrisRows()
{
    return {
        "INSERT INTO tBunya1 (Code1, bunya1) VALUES ('02', '道路'), ('01', '河川')",
        "INSERT INTO tBunya2 (Code1, code2, bunya2) VALUES ('01', '1', '河川計画'), ('01', '2', '河川構造物'), "
        "('02', '1', NULL)",
        "INSERT INTO tBunya3 (Code1, Code2, code3, bunya3) VALUES ('01', '1', '001', '調査'), "
        "('01', '1', '002', '設計'), ('02', '1', '010', '計画')",
        "INSERT INTO tBunya4 (Code1, Code2, Code3, code4, bunya4) VALUES ('01', '1', '001', '1', '堤防'), "
        "('01', '1', '001', '2', '護岸'), ('02', '1', '010', '3', '道路網')",
        "INSERT INTO tKeyword1 (Code1, keyword1) VALUES ('01', '河川'), ('02', '道路'), ('03', '空')",
        "INSERT INTO tKeyword2 (Code1, code2, keyword2) VALUES ('01', 'K01', '護岸'), ('01', 'K02', '堤防'), "
        "('02', 'K10', 'Bridge'), ('02', 'K11', '舗装')",
        "INSERT INTO tGyomuNaiyo (id, Name, viewno) VALUES ('2', '設計', 2), ('1', '調査', 1)",
    };
}

} // namespace gyomutest
