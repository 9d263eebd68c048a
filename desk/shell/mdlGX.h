#pragma once
// The guard around the photo program: the launcher object lives for the
// whole process once made; closing a project, a new project, shutdown, export
// and the imports first wait for the photo program to end.

#include <QString>

#include <functional>
#include <memory>

namespace ob {

class IGXStart;

inline constexpr int kGXWaitSteps = 31;
inline constexpr int kGXWaitStepMs = 100;
// How long a command waits for the photo program to end.
inline constexpr int kGXWaitMs = kGXWaitSteps * kGXWaitStepMs;

// False when no launcher exists yet.
bool IsGXBusy();
// Up to kGXWaitMs while the photo program runs, looking every 100 ms and
// letting events run; when it still runs the warning
// "Lumetra が実行中です。先に Lumetra を終了して下さい。" and false (the
// command must end).
bool GXWait();
// Replaces the clock GXWait measures its wait by (milliseconds that never go
// back); an empty one restores the steady clock. A test's clock that moves
// on by itself lets a photo program that never ends be refused at once.
void SetGXWaitClock(std::function<qint64()> clock);
// The TOOL_PHOTO command with the open project's photo.dt (empty without one).
void StartGX(const QString& photoDatabasePath);

// The process's launcher (nullptr until the first StartGX made one).
std::shared_ptr<IGXStart> GXLauncher();
// Replaces the launcher (tests, and shutdown's final release).
void SetGXLauncher(std::shared_ptr<IGXStart> launcher);

} // namespace ob
