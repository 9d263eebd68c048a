#pragma once
// The fixed-size settings records that a project keeps in tSYSOPTION. Every
// field is a signed 32-bit integer stored least significant byte first, without
// padding; the byte form is shared by every deliverable that reads a project.

#include <QByteArray>

#include <cstdint>

namespace ob {

struct GuidelineSettings {
    static constexpr int kSize = 32;
    static constexpr int kDataType = 2;

    std::int32_t IndexC = 0;   // construction index, meeting, plan, others, facility
    std::int32_t IndexD = 0;   // design-services index
    std::int32_t Photo = 0;
    std::int32_t Drawing = 0;
    std::int32_t DrawingS = 0; // order drawings
    std::int32_t DrawingF = 0; // completion drawings
    std::int32_t Survey = 0;
    std::int32_t Boring = 0;

    QByteArray toBytes() const;
    // The first 32 bytes; missing bytes read 0, extra bytes are ignored.
    static GuidelineSettings fromBytes(const QByteArray& bytes);
    bool operator==(const GuidelineSettings&) const = default;
};

struct OptionSettings {
    static constexpr int kSize = 8;
    static constexpr int kDataType = 1;

    std::int32_t ConvertOff = 0; // 1: no automatic character conversion in this project
    std::int32_t BackupOff = 0;  // 1: no automatic backup of this project

    QByteArray toBytes() const;
    static OptionSettings fromBytes(const QByteArray& bytes);
    bool operator==(const OptionSettings&) const = default;
};

// Two values that the main program stores and hands back without reading them.
struct WorkSettings {
    static constexpr int kSize = 8;
    static constexpr int kDataType = 3;

    std::int32_t Value1 = 0;
    std::int32_t Value2 = 0;

    QByteArray toBytes() const;
    static WorkSettings fromBytes(const QByteArray& bytes);
    bool operator==(const WorkSettings&) const = default;
};

} // namespace ob
