#include "Cp932TextFile.h"

#include "Cp932.h"
#include "basRegularFile.h"

namespace ob {

bool Cp932LineReader::open(const QString& path)
{
    file_ = std::make_unique<QFile>();
    // Text files come from outside: a FIFO or device under the name is
    // refused, not waited on.
    if (!OpenRegularFile(*file_, path)) {
        error_ = QFileDevice::OpenError;
        file_.reset();
        return false;
    }
    error_ = QFileDevice::NoError;
    return true;
}

bool Cp932LineReader::open(RegularFile&& opened)
{
    file_ = std::make_unique<QFile>();
    if (!opened.isOpen() || !file_->open(opened.fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        error_ = QFileDevice::OpenError;
        file_.reset();
        return false;
    }
    opened.release(); // the QFile closes it now
    error_ = QFileDevice::NoError;
    return true;
}

bool Cp932LineReader::atEnd() const
{
    return !file_ || file_->atEnd();
}

bool Cp932LineReader::readLine(QString& line)
{
    if (!file_ || file_->atEnd())
        return false;
    QByteArray bytes;
    char c = 0;
    while (file_->getChar(&c)) {
        if (c == '\n')
            break;
        if (c == '\r') {
            char next = 0;
            if (file_->getChar(&next) && next != '\n')
                file_->ungetChar(next);
            break;
        }
        bytes.append(c);
    }
    if (file_->error() != QFileDevice::NoError) {
        error_ = file_->error();
        return false;
    }
    line = Cp932::decode(bytes);
    return true;
}

void Cp932LineReader::close()
{
    file_.reset();
}

void Cp932LineWriter::fail()
{
    if (!failed_ && file_)
        error_ = file_->error() != QFileDevice::NoError ? file_->error() : QFileDevice::WriteError;
    failed_ = true;
}

bool Cp932LineWriter::open(const QString& path)
{
    file_ = std::make_unique<QSaveFile>(path);
    replaced_ = false;
    failed_ = false;
    error_ = QFileDevice::NoError;
    if (!file_->open(QIODevice::WriteOnly)) {
        fail();
        return false;
    }
    return true;
}

bool Cp932LineWriter::write(const QString& text)
{
    if (!file_ || failed_)
        return false;
    bool r = false;
    const QByteArray bytes = Cp932::encode(text, &r);
    replaced_ = replaced_ || r;
    if (file_->write(bytes) != bytes.size()) {
        fail();
        return false;
    }
    return true;
}

bool Cp932LineWriter::writeLine(const QString& line)
{
    return write(line + QStringLiteral("\r\n"));
}

bool Cp932LineWriter::commit()
{
    if (!file_) {
        if (error_ == QFileDevice::NoError)
            error_ = QFileDevice::OpenError;
        return false;
    }
    if (failed_) {
        file_->cancelWriting();
        file_->commit();
        file_.reset();
        return false;
    }
    const bool ok = file_->commit();
    if (!ok)
        fail();
    file_.reset();
    return ok;
}

void Cp932LineWriter::cancel()
{
    if (file_) {
        file_->cancelWriting();
        file_->commit();
        file_.reset();
    }
}

bool ReadCp932Lines(const QString& path, QStringList& lines)
{
    Cp932LineReader reader;
    if (!reader.open(path))
        return false;
    lines.clear();
    QString line;
    while (reader.readLine(line))
        lines.append(line);
    return reader.error() == QFileDevice::NoError;
}

bool WriteCp932Lines(const QString& path, const QStringList& lines, bool* replaced, QFileDevice::FileError* error)
{
    Cp932LineWriter writer;
    const auto finish = [&](bool ok) {
        if (error)
            *error = writer.error();
        return ok;
    };
    if (!writer.open(path))
        return finish(false);
    for (const QString& line : lines)
        if (!writer.writeLine(line)) {
            writer.cancel();
            return finish(false);
        }
    if (replaced)
        *replaced = writer.replaced();
    return finish(writer.commit());
}

} // namespace ob
