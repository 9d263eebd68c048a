#include "XmlDoctype.h"

#include "XmlStream.h"

namespace ob::xml {

DoctypeRead ReadDoctype(const QString& path)
{
    // The one streaming read of every management file, so that the verdict is
    // the whole load's: its root is passed over, never built.
    DoctypeRead found;
    XmlStream stream(path);
    for (;;) {
        switch (stream.skipElement()) {
        case XmlStream::Token::DocumentType:
            found.declared = true;
            found.name = stream.name();
            found.publicId = stream.publicId();
            found.systemId = stream.systemId();
            break;
        case XmlStream::Token::End: found.wellFormed = true; return found;
        case XmlStream::Token::Error: {
            DoctypeRead broken;
            broken.reason = stream.reason();
            broken.line = stream.errorLine();
            return broken;
        }
        default: break;
        }
    }
}

} // namespace ob::xml
