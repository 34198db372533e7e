// The store of kept drawn pictures (draw_kept.h).
#include "platform/draw_kept.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pl::core {

namespace {
    // Filtered pictures as drawn, kept for the draws that come back to them: a room's cells
    // are drawn at the same places with the same scale every frame, so the premultiplied,
    // scaled picture of a cell is worked out once and later frames only blend it over the
    // back buffer. An entry is named by the picture (its serial and version) and by the
    // contents of its two mappings, so cells of the same picture at places that sample it
    // alike share one. A draw is kept only the second time it is seen at the same place, so
    // a moving sprite does not fill the store; the store is bounded, and when it is full only
    // entries drawn neither in this frame nor in the last one make room.
    class ScaledPictures {
    public:
        struct Row {
            int32_t x0 = 0, x1 = 0; // pixels [x0, x1) of the row can show; the rest are clear
            bool opaque = false; // every pixel of [x0, x1) is opaque
            uint32_t at = 0; // where pixel x0 is in px
        };
        struct Entry {
            std::vector<Row> rows; // one per display row
            std::vector<uint32_t> px; // premultiplied
            uint64_t serial = 0, pattern[2] {};
            uint32_t version = 0;
            int used = 0; // frame of the last draw
            size_t bytes() const { return sizeof(Entry) + rows.size() * sizeof(Row) + px.size() * 4 + 64; }
        };

        static constexpr size_t kBudget = kScaledPictureBudget;

        // The kept picture of this draw; nullptr when the draw is not kept (seen once, or no
        // room left), so it is drawn directly.
        const Entry* find(const PixelBuf& src, Axis& ax, Axis& ay, uint64_t sighting)
        {
            const int frame = display().frame;
            const uint64_t serial = src.serial.value();
            // Mappings already named are those of draws already seen at their place.
            if (ax.pattern && ay.pattern) {
                auto it = index_.find(Key { serial, ax.pattern, ay.pattern, src.version });
                if (it != index_.end()) {
                    order_.splice(order_.begin(), order_, it->second);
                    it->second->used = frame;
                    return &*it->second;
                }
            }
            if (sighting == 0 || !seenBefore(sighting, frame))
                return nullptr;
            const uint64_t px = patternOf(ax), py = patternOf(ay);
            const Key key { serial, px, py, src.version };
            if (kept_.size() >= 8192)
                kept_.clear();
            kept_.insert(sighting);
            auto it = index_.find(key);
            if (it != index_.end()) {
                order_.splice(order_.begin(), order_, it->second);
                it->second->used = frame;
                return &*it->second;
            }
            // Room for the most the picture can take, before it is worked out.
            const size_t rows = static_cast<size_t>(ay.d1 - ay.d0);
            const size_t most = sizeof(Entry) + rows * sizeof(Row) + rows * static_cast<size_t>(ax.d1 - ax.d0) * 4 + 64;
            if (most > kBudget / 4)
                return nullptr;
            while (bytes_ + most > kBudget) {
                if (order_.empty() || order_.back().used >= frame - 1)
                    return nullptr;
                const Entry& old = order_.back();
                bytes_ -= old.bytes();
                index_.erase(Key { old.serial, old.pattern[0], old.pattern[1], old.version });
                order_.pop_back();
            }
            Entry e;
            build(e, src, ax, ay);
            const size_t need = e.bytes();
            e.serial = serial;
            e.pattern[0] = px;
            e.pattern[1] = py;
            e.version = src.version;
            e.used = frame;
            bytes_ += need;
            order_.push_front(std::move(e));
            index_.emplace(key, order_.begin());
            return &order_.front();
        }

        ScaledPictureStore store() const { return { order_.size(), bytes_ }; }

        void clear()
        {
            index_.clear();
            order_.clear();
            patterns_.clear();
            bytes_ = 0;
            patternInts_ = 0;
            seenNow_.clear();
            seenLast_.clear();
            kept_.clear();
        }

    private:
        struct Key {
            uint64_t serial, px, py;
            uint32_t version;
            bool operator==(const Key&) const = default;
        };
        struct KeyHash {
            size_t operator()(const Key& k) const
            {
                uint64_t h = k.serial * 0x9E3779B97F4A7C15ull ^ k.px * 0xC2B2AE3D27D4EB4Full
                    ^ k.py * 0x165667B19E3779F9ull ^ k.version;
                return static_cast<size_t>(h ^ (h >> 32));
            }
        };
        struct Pattern {
            std::vector<int> i0, i1;
            std::vector<uint32_t> w;
            uint64_t id;
        };

        // Whether the draw was seen in this frame or the last one; notes it when not.
        bool seenBefore(uint64_t sighting, int frame)
        {
            if (frame != seenFrame_) {
                seenLast_.swap(seenNow_);
                seenNow_.clear();
                if (frame != seenFrame_ + 1)
                    seenLast_.clear();
                seenFrame_ = frame;
            }
            if (seenNow_.count(sighting) || kept_.count(sighting))
                return true;
            if (seenNow_.size() >= 4096) // a long run of draws without a Flip
                seenNow_.clear();
            seenNow_.insert(sighting);
            return seenLast_.count(sighting) != 0;
        }

        // Mappings with the same content get the same name; a name, once given, always means
        // that content (names are never reused), so forgetting the names only costs sharing.
        uint64_t patternOf(Axis& a)
        {
            if (a.pattern)
                return a.pattern;
            uint64_t h = 1469598103934665603ull;
            auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
            for (size_t k = 0; k < a.i0.size(); ++k) {
                mix(static_cast<uint32_t>(a.i0[k]));
                mix(static_cast<uint32_t>(a.i1[k]) ^ (static_cast<uint64_t>(a.w[k]) << 32));
            }
            auto [it, end] = patterns_.equal_range(h);
            for (; it != end; ++it)
                if (it->second.i0 == a.i0 && it->second.i1 == a.i1 && it->second.w == a.w)
                    return a.pattern = it->second.id;
            if (patternInts_ > (64u << 10)) {
                patterns_.clear();
                patternInts_ = 0;
            }
            patternInts_ += a.i0.size() * 3;
            patterns_.emplace(h, Pattern { a.i0, a.i1, a.w, ++patternIds_ });
            return a.pattern = patternIds_;
        }

        // The pixels the filtered draw would blend, row by row, with the clear ends cut off.
        static void build(Entry& e, const PixelBuf& src, const Axis& ax, const Axis& ay)
        {
            const int n = ax.d1 - ax.d0, rows = ay.d1 - ay.d0;
            const MixedRows& mixed = mixSourceRows(src, ax, ay);
            thread_local std::vector<uint32_t> down;
            down.resize(static_cast<size_t>(n));
            e.rows.resize(static_cast<size_t>(rows));
            for (int ky = 0; ky < rows; ++ky) {
                const int r0 = ay.i0[static_cast<size_t>(ky)], r1 = ay.i1[static_cast<size_t>(ky)];
                const uint32_t wy = ay.w[static_cast<size_t>(ky)];
                const uint8_t f0 = mixed.flag(r0);
                const uint8_t f1 = wy ? mixed.flag(r1) : f0;
                Row& row = e.rows[static_cast<size_t>(ky)];
                if (f0 & f1 & kRowClear)
                    continue;
                const uint32_t* p = mixed.row(r0);
                if (wy) {
                    mixDownRow(p, mixed.row(r1), wy, down.data(), n);
                    p = down.data();
                }
                int x0 = 0, x1 = n;
                while (x0 < x1 && (p[x0] >> 24) == 0)
                    ++x0;
                while (x1 > x0 && (p[x1 - 1] >> 24) == 0)
                    --x1;
                row.opaque = std::all_of(p + x0, p + x1, [](uint32_t c) { return (c >> 24) == 255; });
                if (!row.opaque) {
                    // Whole blocks of eight for the wide blend, taking in clear pixels of the
                    // draw (which blend to what is there).
                    const int want = (x1 - x0 + 7) / 8 * 8;
                    x1 = std::min(n, x0 + want);
                    x0 = std::max(0, x1 - want);
                }
                row.x0 = x0;
                row.x1 = x1;
                row.at = static_cast<uint32_t>(e.px.size());
                e.px.insert(e.px.end(), p + x0, p + x1);
            }
            e.px.shrink_to_fit();
        }

        std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
        std::list<Entry> order_; // most recently drawn first
        size_t bytes_ = 0;
        std::unordered_multimap<uint64_t, Pattern> patterns_;
        size_t patternInts_ = 0;
        uint64_t patternIds_ = 0;
        std::unordered_set<uint64_t> seenNow_, seenLast_;
        std::unordered_set<uint64_t> kept_; // draws that were kept, to find again without waiting
        int seenFrame_ = 0;
    };

    thread_local ScaledPictures scaledPictures;

    // A kept filtered picture blended over the back buffer at the draw's place.
    template <bool Modulated>
    void blitKept(const ScaledPictures::Entry& e, const Axis& ax, const Axis& ay, const Mod& m)
    {
        Display& disp = display();
        for (int ky = 0; ky < ay.d1 - ay.d0; ++ky) {
            const ScaledPictures::Row& row = e.rows[static_cast<size_t>(ky)];
            if (row.x0 >= row.x1)
                continue;
            uint32_t* d
                = disp.back.data() + static_cast<size_t>(ay.d0 + ky) * static_cast<size_t>(disp.w) + ax.d0 + row.x0;
            const uint32_t* p = e.px.data() + row.at;
            if (!Modulated && row.opaque)
                std::memcpy(d, p, sizeof(uint32_t) * static_cast<size_t>(row.x1 - row.x0));
            else
                mixDownOver<Modulated>(p, p, 0, d, row.x1 - row.x0, m);
        }
    }

} // namespace

bool scaledPicturesKept = true;
ScaledPictureStore scaledPictureStore() { return scaledPictures.store(); }
void forgetScaledPictures() { scaledPictures.clear(); }

bool drawKept(const PixelBuf& src, Axis& ax, Axis& ay, uint64_t sighting, const Mod& m, bool plain)
{
    if (!scaledPicturesKept)
        return false;
    const ScaledPictures::Entry* e = scaledPictures.find(src, ax, ay, sighting);
    if (!e)
        return false;
    plain ? blitKept<false>(*e, ax, ay, m) : blitKept<true>(*e, ax, ay, m);
    return true;
}

} // namespace pl::core
