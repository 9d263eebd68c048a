#pragma once
// Mail about the selected documents: subject by the selected folder, a body
// with the project's name and route and each document's registered
// information, the document's files that exist in the project as attachments,
// and the orderer's contact as recipient when so configured. The mail goes to
// the desktop's mail program through xdg-email, started with an argument list.

#include <QString>
#include <QStringList>

#include <optional>

namespace ob::mdlSendMail {

struct MailMessage {
    QString subject;
    QStringList lines;       // body lines
    QStringList attachments; // absolute paths
    qint64 totalSize = 0;    // bytes of the attachments
    QString address;         // empty: no recipient
    QString body() const { return lines.join(QLatin1Char('\n')) + QLatin1Char('\n'); }
};

// The subject of the tree key's category; empty for a key of no category.
QString SubjectOfTreeKey(const QString& treeKey, int indexC);

// Composes the mail of the open project for the selected tree node and the
// selected list rows (their keys, in list order). Asks the related-files
// question per meeting record where the guideline has related files. No value
// without a selected node.
std::optional<MailMessage> ComposeMail(const QString& treeKey, const QStringList& documentKeys);

// The address as one plain address ("user@host": one "@", no blank, comma or
// control character), trimmed; empty when it is not one.
QString PlainAddress(const QString& text);

// The arguments of xdg-email for the message.
QStringList MailArguments(const MailMessage& message);

// Composes, asks about a large total of attachments and hands the mail to
// xdg-email. True when xdg-email took it (exit 0); else the user is told.
bool SendMail(const QString& treeKey, const QStringList& documentKeys);

} // namespace ob::mdlSendMail
