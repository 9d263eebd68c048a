#pragma once
// Components created by programmatic identifier ("obxmltools.XMLExport"). The
// identifier maps through a fixed table to a library file in the installation's
// library folder (the folder that holds libobcommon itself), which is loaded and
// asked for the class through its one exported creation function. Libraries are
// never taken from settings, the current folder or a project, and never unloaded,
// because objects they made may outlive every caller.

#include <QString>

#include <functional>
#include <memory>

#include "obcommon_export.h"

// Interfaces shared by a caller and a component are declared with OB_INTERFACE
// so their type information is visible across the hidden-visibility libraries
// and dynamic_cast works on objects a component made.
#define OB_INTERFACE __attribute__((visibility("default")))

// The creation function every component library exports:
//   extern "C" OB_COMPONENT_ENTRY ob::IComponent* ob_create_object(const char* className);
// className is the part of the identifier after the dot; nullptr for a class the
// library does not have. The caller owns the object.
#define OB_CREATE_OBJECT_SYMBOL "ob_create_object"
#define OB_COMPONENT_ENTRY __attribute__((visibility("default")))

namespace ob {

class OBCOMMON_EXPORT IComponent {
public:
    virtual ~IComponent();
};

using CreateObjectFunction = IComponent* (*)(const char* className);
using ComponentCreator = std::function<std::shared_ptr<IComponent>()>;

// A new object of the class, or nullptr when the identifier is unknown, the
// library cannot be loaded or it does not make the class.
OBCOMMON_EXPORT std::shared_ptr<IComponent> CreateObject(const QString& progId);

template <class T>
std::shared_ptr<T> CreateObjectAs(const QString& progId)
{
    return std::dynamic_pointer_cast<T>(CreateObject(progId));
}

// Classes whose code lives in libobcommon (or in the program) are created in
// process; a registration replaces an earlier one of the same identifier and
// takes precedence over the library table.
OBCOMMON_EXPORT void RegisterInProcessClass(const QString& progId, ComponentCreator creator);
OBCOMMON_EXPORT void UnregisterInProcessClass(const QString& progId);

// The installation's library folder: the folder of libobcommon itself.
OBCOMMON_EXPORT QString ComponentLibraryFolder();
// File name of the library that holds progId ("libobxmltools.so"); empty for an
// identifier outside the fixed table.
OBCOMMON_EXPORT QString ComponentLibraryFile(const QString& progId);
// Full path of that library in ComponentLibraryFolder(); empty when unknown.
OBCOMMON_EXPORT QString ComponentLibraryPath(const QString& progId);

// Loads libraryFile (a bare file name, confined to ComponentLibraryFolder()) and
// asks it for className. The table-driven CreateObject goes through here.
OBCOMMON_EXPORT std::shared_ptr<IComponent> CreateObjectFromLibrary(const QString& libraryFile,
                                                                    const QString& className);

// True when an object of progId can be created. There is no registration to
// repair: a missing library gives False without a message; a library that exists
// but does not make the class gives the reinstall warning (titled with AppPath).
OBCOMMON_EXPORT bool EnsureRegistered(const QString& libraryPath, const QString& progId);
// The same with the library the table names for progId.
OBCOMMON_EXPORT bool EnsureRegistered(const QString& progId);

} // namespace ob
