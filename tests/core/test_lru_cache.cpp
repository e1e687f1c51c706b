// The byte budget of the caches: what is kept never comes to more than it, the least recently
// used go first, and a value larger than the budget is not kept at all.
#include "lru_cache.h"

#include <QString>
#include <gtest/gtest.h>

using pictavo::LruCache;

namespace {

TEST(LruCache, KeepsWithinItsBudgetDroppingTheLeastRecentlyUsed) {
    struct Step {
        const char* key;
        qint64 bytes; // 0: a look-up of the key
    };
    struct Case {
        const char* label;
        std::vector<Step> steps;
        std::vector<const char*> kept;
        qint64 bytes;
    };
    const Case cases[] = {
        {"two that fit", {{"a", 40}, {"b", 60}}, {"a", "b"}, 100},
        {"a third that does not fit", {{"a", 40}, {"b", 50}, {"c", 20}}, {"b", "c"}, 70},
        {"one over half, then another", {{"a", 60}, {"b", 60}}, {"b"}, 60},
        {"the one looked up stays", {{"a", 40}, {"b", 40}, {"a", 0}, {"c", 30}}, {"a", "c"}, 70},
        {"kept again under its key", {{"a", 40}, {"a", 90}}, {"a"}, 90},
        {"larger than the budget", {{"a", 40}, {"b", 101}}, {"a"}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LruCache<QString, int> cache(100);
        for (const Step& step : c.steps) {
            if (step.bytes == 0)
                cache.find(QString::fromLatin1(step.key));
            else
                cache.keep(QString::fromLatin1(step.key), int(step.bytes), step.bytes);
        }
        const auto [count, bytes] = cache.usage();
        EXPECT_EQ(count, int(c.kept.size()));
        EXPECT_EQ(bytes, c.bytes);
        for (const char* key : c.kept)
            EXPECT_TRUE(cache.find(QString::fromLatin1(key))) << key;
    }
}

} // namespace
