// Value rules over a large set of texts, and the serialiser on a 10,000-record
// management file against a plain buffered write of the same bytes.
#include <benchmark/benchmark.h>

#include "Cp932.h"
#include "rules/basXMLString.h"
#include "xml/XmlDom.h"
#include "xml/XmlWriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

using namespace ob;
using ob::xml::Document;

namespace {

// Texts as they come from registers: names and notes mixing kanji, kana,
// digits, ASCII and now and then a character the rules report.
std::vector<QString> makeTexts(std::size_t count)
{
    const QString words[] = {u"工事"_qs, u"打合せ簿"_qs, u"第"_qs,   u"回"_qs,    u"2004"_qs, u"-"_qs,
                              u"ABC"_qs,  u"施工計画書"_qs, u"図面"_qs, u"ｶﾞ"_qs,    u"①"_qs,   u"（"_qs,
                              u"note"_qs, u" "_qs,        u"～"_qs,   u"株式会社"_qs, u"資料"_qs, u"."_qs};
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(0, int(std::size(words)) - 1);
    std::uniform_int_distribution<int> len(3, 20);
    std::vector<QString> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        QString s;
        const int n = len(rng);
        for (int k = 0; k < n; ++k)
            s += words[pick(rng)];
        out.push_back(s);
    }
    return out;
}

void BM_CheckValue(benchmark::State& state)
{
    const auto texts = makeTexts(100000);
    qint64 bytes = 0;
    for (const auto& t : texts)
        bytes += Cp932::byteLength(t);
    for (auto _ : state) {
        int any = 0;
        for (const auto& t : texts)
            any |= basXMLString::CheckValue(t, xctText, 254, false);
        benchmark::DoNotOptimize(any);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["values"] = double(texts.size());
}
BENCHMARK(BM_CheckValue)->Unit(benchmark::kMillisecond);

// A meeting-record file of 10,000 records with the shape the writers build.
std::unique_ptr<Document> makeDocument(int records)
{
    auto doc = std::make_unique<Document>();
    auto* root = doc->appendChild(Document::createElement(u"meetdata"_qs));
    root->setAttribute(u"DTD_version"_qs, u"03"_qs);
    const auto texts = makeTexts(std::size_t(records) * 4);
    for (int i = 0; i < records; ++i) {
        auto* rec = root->appendChild(Document::createElement(u"打合せ簿情報"_qs));
        rec->appendChild(Document::createElement(u"シリアル番号"_qs))->setText(QString::number(i + 1));
        rec->appendChild(Document::createElement(u"打合せ簿種類"_qs))->setText(u"協議"_qs);
        rec->appendChild(Document::createElement(u"打合せ簿名称"_qs))->setText(texts[std::size_t(i) * 4]);
        rec->appendChild(Document::createElement(u"発行日付"_qs))->setText(u"2004-06-30"_qs);
        rec->appendChild(Document::createElement(u"受理日付"_qs))->setText(u"2004-07-01"_qs);
        rec->appendChild(Document::createElement(u"完了日付"_qs));
        auto* org = rec->appendChild(Document::createElement(u"オリジナルファイル情報"_qs));
        auto* f = org->appendChild(Document::createElement(u"オリジナルファイル名"_qs));
        f->appendChild(Document::createTextNode(QStringLiteral("M%1_01.PDF").arg(i + 1, 4, 10, QLatin1Char('0'))));
        f->appendChild(Document::createComment(QStringLiteral("/home/user/工事-1/MEET/ORG/%1.pdf").arg(i)));
        org->appendChild(Document::createElement(u"オリジナルファイル日本語名"_qs))->setText(texts[std::size_t(i) * 4 + 1]);
        rec->appendChild(Document::createElement(u"請負者説明文"_qs))->setText(texts[std::size_t(i) * 4 + 2]);
        rec->appendChild(Document::createElement(u"発注者説明文"_qs))->setText(texts[std::size_t(i) * 4 + 3]);
    }
    return doc;
}

void writeWhole(const QByteArray& bytes, const QByteArray& path)
{
    FILE* f = std::fopen(path.constData(), "wb");
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), f);
    std::fclose(f);
}

// The same bytes written line by line through a buffered stream, as a writer
// that prints each line would.
void writeLines(const QByteArray& bytes, const QByteArray& path)
{
    FILE* f = std::fopen(path.constData(), "wb");
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        const char* stop = nl ? nl + 1 : end;
        std::fwrite(p, 1, std::size_t(stop - p), f);
        p = stop;
    }
    std::fclose(f);
}

// The operations alternate inside one loop, so they see the same cache state.
// "ratio" is serialise-and-write time over writing the same lines through a
// buffered stream; "ratio_whole" over one write of the finished bytes.
void BM_SerialiseVsPlainWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray a = (dir.path() + u"/MEET.XML"_qs).toLocal8Bit();
    const QByteArray b = (dir.path() + u"/PLAIN.XML"_qs).toLocal8Bit();
    const auto doc = makeDocument(10000);
    const QStringList header{xml::kXmlDeclarationLine, u"<!DOCTYPE meetdata SYSTEM \"MEET03.DTD\" >"_qs};
    const QByteArray reference = xml::SerializeDocument(*doc, header);
    using Clock = std::chrono::steady_clock;
    Clock::duration serialise{}, plain{}, whole{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        writeWhole(xml::SerializeDocument(*doc, header), a);
        auto t1 = Clock::now();
        writeLines(reference, b);
        auto t2 = Clock::now();
        writeWhole(reference, b);
        auto t3 = Clock::now();
        serialise += t1 - t0;
        plain += t2 - t1;
        whole += t3 - t2;
    }
    state.SetBytesProcessed(state.iterations() * reference.size());
    state.counters["file_MB"] = double(reference.size()) / 1e6;
    state.counters["serialise_MBps"] =
        double(reference.size()) * double(state.iterations()) / std::chrono::duration<double>(serialise).count() / 1e6;
    state.counters["plain_MBps"] =
        double(reference.size()) * double(state.iterations()) / std::chrono::duration<double>(plain).count() / 1e6;
    state.counters["ratio"] = std::chrono::duration<double>(serialise).count() /
                              std::chrono::duration<double>(plain).count();
    state.counters["ratio_whole"] = std::chrono::duration<double>(serialise).count() /
                                    std::chrono::duration<double>(whole).count();
}
BENCHMARK(BM_SerialiseVsPlainWrite)->Unit(benchmark::kMillisecond);

// The whole save as the writers call it (QSaveFile, committed to disk).
void BM_SaveDocument(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/MEET.XML"_qs;
    const auto doc = makeDocument(10000);
    qint64 size = 0;
    for (auto _ : state) {
        xml::SaveDocument(doc.get(), path, {xml::kXmlDeclarationLine});
        state.PauseTiming();
        size = QFileInfo(path).size();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
