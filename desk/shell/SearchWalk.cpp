#include "SearchWalk.h"

#include "MainViewRules.h"

namespace ob {

ISearchHost::~ISearchHost() = default;

QString SearchCategoryKey(int category)
{
    static const char* const keys[] = {"drawings", "spec", "meet", "plan", "drawingf", "photo", "othrs", "facility"};
    return category >= 1 && category <= 8 ? QString::fromLatin1(keys[category - 1]) : QString();
}

qint32 NextHitId(qint32 position, const QList<qint32>& hits)
{
    for (qint32 id : hits) {
        if (id > position)
            return id;
    }
    return 0;
}

void SearchWalk::RunSearch(int flags)
{
    const std::optional<SearchValues> values = host_.DialogValues();
    if (!values)
        return;
    const bool changed = !(*values == last_);
    last_ = *values;
    if (stale_ || changed) {
        if (flags == 1) {
            const QString key = host_.SelectedNodeKey();
            if (!key.isEmpty()) {
                folderKey_ = key;
                if (const std::optional<QString> parent = host_.SelectedParentKey())
                    parentKey_ = *parent;
            }
        }
        stale_ = false;
        category_ = position_ = firstCategory_ = firstId_ = 0;
        for (QList<qint32>& h : hits_)
            h.clear();
        searchCategories();
    }
    FindNextHit();
}

void SearchWalk::searchCategories()
{
    auto run = [this](int c, const QStringList* ids = nullptr) { hits_[c - 1] = host_.Search(c, last_, ids); };
    const QString& f = folderKey_;
    const QString& p = parentKey_;
    if (last_.target == 0 || (last_.target == 1 && f == QLatin1String("root"))) {
        for (int c = 1; c <= 8; ++c)
            run(c);
        return;
    }
    if (last_.target != 1)
        return;
    auto either = [&](const char* key) { return f == QLatin1String(key) || p == QLatin1String(key); };
    auto meetFolder = [](const QString& k) { return k != QLatin1String("meet") && MeetTypeOfFolder(k).has_value(); };
    auto othrsFolder = [](const QString& k) { return k.startsWith(QLatin1String("othrs_folder")); };
    if (f == QLatin1String("drawings")) {
        run(1);
        run(2);
    } else if (f == QLatin1String("spec")) {
        run(2);
    } else if (f == QLatin1String("meet")) {
        run(3);
    } else if (either("plan")) {
        run(4);
    } else if (f == QLatin1String("drawingf")) {
        run(5);
    } else if (f == QLatin1String("photo")) {
        run(6);
    } else if (f == QLatin1String("othrs")) {
        run(7);
    } else if (either("facility")) {
        const int indexC = host_.IndexC();
        if (indexC == 2 || indexC == 7)
            run(8);
    } else if (meetFolder(f) || meetFolder(p)) {
        const QStringList ids = host_.ListedIds(QStringLiteral("docmeet"));
        run(3, &ids);
    } else if (othrsFolder(f) || othrsFolder(p)) {
        const QStringList ids = host_.ListedIds(QStringLiteral("docothrs"));
        run(7, &ids);
    }
}

void SearchWalk::FindNextHit()
{
    if (last_.text.isEmpty()) {
        host_.OpenSearchDialog();
        return;
    }
    if (stale_ && !busy_) {
        busy_ = true;
        RunSearch(0);
        busy_ = false;
        return;
    }
    if (firstCategory_ == 0 && firstId_ == 0) {
        if (category_ < 1)
            category_ = 1;
        position_ -= 1;
    }
    const int start = category_;
    bool wrapped = false;
    qint32 hit = 0;
    for (;;) {
        const QList<qint32>& list = hits_.at(category_ - 1);
        if (!list.isEmpty() && position_ < list.constLast())
            hit = NextHitId(position_, list);
        if (hit != 0)
            break;
        if (wrapped && category_ == start)
            break;
        category_ = category_ % 8 + 1;
        position_ = 0;
        if (category_ == start)
            wrapped = true;
    }
    if (hit == 0) {
        stale_ = true;
        firstCategory_ = firstId_ = 0;
        host_.Inform(QStringLiteral("検索する文字列が見つかりませんでした。"));
        return;
    }
    position_ = hit;
    if (firstCategory_ != 0 || firstId_ != 0) {
        if (firstCategory_ == category_ && firstId_ == hit) {
            stale_ = true;
            firstCategory_ = firstId_ = 0;
            host_.Inform(QStringLiteral("検索が終了しました。"));
            return;
        }
    } else {
        firstCategory_ = category_;
        firstId_ = hit;
    }
    host_.Jump(SearchCategoryKey(category_), hit);
}

} // namespace ob
