#pragma once
// The product's own lines of the software-information blocks.

#include <QString>

namespace ob::writers {

inline const QString kSoftwareName = QStringLiteral("Brenlow Orbisk");
inline const QString kMakerName = QStringLiteral("株式会社タルバーン");
// Postal address, telephone, fax and web address on one line.
inline const QString kMakerContact =
    QStringLiteral("〒100-0005 東京都千代田区丸の内1-1-1 TEL 03-0000-0000 FAX 03-0000-0001 https://www.talvern.co.jp/");
// The revision number of the component's version (the last of its four
// fields; the version 2.0.0 has none, so 0).
inline const QString kComponentRevision = QStringLiteral("0");

} // namespace ob::writers
