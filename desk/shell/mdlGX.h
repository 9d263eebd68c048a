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

// False when no launcher exists yet.
bool IsGXBusy();
// Up to 31 x 100 ms while the photo program runs, letting events run; when it
// still runs the warning "Lumetra が実行中です。先に Lumetra を終了して下さい。"
// and false (the command must end).
bool GXWait();
// The TOOL_PHOTO command with the open project's photo.dt (empty without one).
void StartGX(const QString& photoDatabasePath);

// The process's launcher (nullptr until the first StartGX made one).
std::shared_ptr<IGXStart> GXLauncher();
// Replaces the launcher (tests, and shutdown's final release).
void SetGXLauncher(std::shared_ptr<IGXStart> launcher);

} // namespace ob
