#include "project/SettingsRecords.h"

#include <QtEndian>

namespace ob {

namespace {

template <std::size_t N>
QByteArray Pack(const std::int32_t (&fields)[N])
{
    QByteArray bytes(int(N * 4), '\0');
    for (std::size_t i = 0; i < N; ++i)
        qToLittleEndian<std::int32_t>(fields[i], bytes.data() + i * 4);
    return bytes;
}

template <std::size_t N>
void Unpack(const QByteArray& source, std::int32_t (&fields)[N])
{
    QByteArray bytes(int(N * 4), '\0');
    const int n = int(qMin<qsizetype>(source.size(), bytes.size()));
    std::copy(source.constData(), source.constData() + n, bytes.data());
    for (std::size_t i = 0; i < N; ++i)
        fields[i] = qFromLittleEndian<std::int32_t>(bytes.constData() + i * 4);
}

} // namespace

QByteArray GuidelineSettings::toBytes() const
{
    const std::int32_t f[8] = {IndexC, IndexD, Photo, Drawing, DrawingS, DrawingF, Survey, Boring};
    return Pack(f);
}

GuidelineSettings GuidelineSettings::fromBytes(const QByteArray& bytes)
{
    std::int32_t f[8];
    Unpack(bytes, f);
    return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
}

QByteArray OptionSettings::toBytes() const
{
    const std::int32_t f[2] = {ConvertOff, BackupOff};
    return Pack(f);
}

OptionSettings OptionSettings::fromBytes(const QByteArray& bytes)
{
    std::int32_t f[2];
    Unpack(bytes, f);
    return {f[0], f[1]};
}

QByteArray WorkSettings::toBytes() const
{
    const std::int32_t f[2] = {Value1, Value2};
    return Pack(f);
}

WorkSettings WorkSettings::fromBytes(const QByteArray& bytes)
{
    std::int32_t f[2];
    Unpack(bytes, f);
    return {f[0], f[1]};
}

} // namespace ob
