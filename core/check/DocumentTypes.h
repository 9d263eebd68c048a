#pragma once
// The document types (DTD file names) of every edition this system knows, by
// a management file's root element, and how a file's declaration is judged:
// a file declaring another one is of an edition whose rules are not here, and
// a file declaring none cannot say its edition at all. Every checker of a
// management file, in the data check and in the checking program, judges the
// declaration here, so that each file is refused or warned of alike.

#include <QString>
#include <QStringList>

namespace ob {

// The DTD names a file of this root may declare, of every edition; empty for
// a root of no management file.
QStringList KnownDtdNames(const QString& root);

struct DeclaredDocumentType {
    bool declared = false; // a document type declaration stands before the root
    QString systemId;      // its SYSTEM identifier; null when it has none
};

// The declaration of a file, read up to the root's start tag and no further
// (a photo file may be hundreds of megabytes). Nothing declared when the file
// cannot be read that far.
DeclaredDocumentType ReadDeclaredDocumentType(const QString& path);

// The finding that refuses a file declaring a DTD not among known (empty when
// it declares none, one without a SYSTEM identifier, or a known one, or when
// known is empty); fileName as the finding shows it.
QString UnknownDocumentTypeText(const QString& fileName, const DeclaredDocumentType& declared,
                                const QStringList& known);

// The finding of a file without any document type declaration.
QString MissingDocumentTypeText(const QString& fileName);

} // namespace ob
