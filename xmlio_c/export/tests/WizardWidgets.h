#pragma once
// What the wizard windows' tests share: finding a widget by its name,
// pressing a button and saving a screenshot for a look by eye.

#include <gtest/gtest.h>

#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace ob::test {

template <typename T>
T* child(QWidget& w, const char* name)
{
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

inline void click(QWidget& w, const char* name) { child<QPushButton>(w, name)->click(); }

// Saved only when OB_SCREENSHOT_DIR names a folder.
inline void shoot(QWidget& w, const QString& name)
{
    const QPixmap shot = w.grab();
    EXPECT_FALSE(shot.isNull());
    const QString dir = qEnvironmentVariable("OB_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace ob::test
