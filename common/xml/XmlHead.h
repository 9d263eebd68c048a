#pragma once
// The head of a management file, up to the end of its root's start tag, read
// without building anything and without the reader that parses ahead: a fault
// right after that tag cannot hide the root's attributes, and a declaration
// met before it decides the whole file's fate before any of it is expanded
// (not part of the public XML API).

#include <QString>

#include <utility>
#include <vector>

namespace ob::xml {

struct HeadRead {
    enum class Outcome {
        Root,           // the root's start tag was read whole
        EntityDeclared, // the document type declares an entity: the file is refused
        Broken,         // the head is not readable or not well formed
    };
    Outcome outcome = Outcome::Broken;
    int line = 0; // of the entity declaration
    // The root's attributes by local name, in document order.
    std::vector<std::pair<QString, QString>> rootAttributes;
};

// Reads through read(context, buffer, length) (bytes read, 0 at the end, -1
// on a fault) with the safe options of every read, and stops at the root's
// start tag or the first entity declaration.
using HeadSource = int (*)(void* context, char* buffer, int length);
HeadRead ReadHead(HeadSource read, void* context);

// Why a file whose document type declares an entity is refused. An entity
// declared there can be expanded many thousand times its size; no management
// file declares one, so none is read at all.
QString EntityDeclarationRefusal();

} // namespace ob::xml
