/*
 * Records draw commands during a frame and rasterises them later, in horizontal bands shared among
 * threads. BeginFrame starts the list with a clear, Draw and ClearMask append to it, and Flush,
 * reached through EndFrame or a read of the pixels, works it off and empties it. At a reduced
 * render scale Flush draws the world commands into the small surface, stretches that onto the
 * output-sized frame and draws the overlay on top; otherwise everything goes into the surface. The
 * pixel buffers and the list are mutable because the const readers flush too. Changing the size or
 * scale reallocates the buffers and drops pending commands.
 */
#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Korvane::Engine {

namespace {

// Rows y0 (inclusive) to y1 (exclusive) of the image filled with p, as whole words: a plain loop
// the compiler turns into wide stores.
void FillRows(Image& image, int y0, int y1, Rgba8 p) {
    uint32_t word;
    std::memcpy(&word, &p, sizeof word);
    // One run covers all the rows, which relies on the image's rows lying back to back without
    // padding.
    Rgba8* first = image.Row(y0);
    const size_t n = static_cast<size_t>(y1 - y0) * image.Width();
    for (size_t i = 0; i < n; ++i)
        std::memcpy(static_cast<void*>(first + i), &word, sizeof word);
}

}  // namespace

// A few threads that take band jobs off a shared counter; the calling thread works too.
class RasterWorkers {
public:
    // The caller of Run is one of the threads, so a count of 4 starts three and a count of 1
    // starts none.
    explicit RasterWorkers(int threads) {
        for (int i = 1; i < threads; ++i)
            threads_.emplace_back([this] { Loop(); });
    }
    ~RasterWorkers() {
        {
            // Set under the mutex so that a worker between testing its condition and going to
            // sleep cannot miss the wake-up.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    int Count() const { return static_cast<int>(threads_.size()) + 1; }

    // Calls job once for each index from 0 to jobs - 1, in no fixed order, and returns when all
    // are done. The job is held by pointer, so it must outlive the call, which the final wait
    // ensures. One Run at a time: the counters are shared.
    void Run(int jobs, const std::function<void(int)>& job) {
        if (threads_.empty() || jobs <= 1) {
            for (int i = 0; i < jobs; ++i)
                job(i);
            return;
        }
        {
            std::lock_guard lock(mutex_);
            job_ = &job;
            jobs_ = jobs;
            next_.store(0);
            // Counts every worker, even one that wakes too late to get a job. Waiting for them all
            // means none can still read job_ or take an index when the next Run resets them.
            busy_ = static_cast<int>(threads_.size());
            ++generation_;
        }
        wake_.notify_all();
        Work();
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
    }

private:
    void Work() {
        // fetch_add gives each index to one thread. Every thread also draws one index past the
        // end: 4 jobs on 3 threads leave the counter at 7, and the next Run resets it.
        for (int i = next_.fetch_add(1); i < jobs_; i = next_.fetch_add(1))
            (*job_)(i);
    }
    void Loop() {
        // The last run this worker joined. Comparing it with generation_ filters out spurious
        // wake-ups and keeps a worker from joining the same run twice.
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_)
                    return;
                seen = generation_;
            }
            Work();
            std::lock_guard lock(mutex_);
            if (--busy_ == 0)
                done_.notify_one();
        }
    }
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* job_ = nullptr;
    int jobs_ = 0, busy_ = 0;
    std::atomic<int> next_{0};
    uint64_t generation_ = 0;
    bool stop_ = false;
};

SoftwareRenderer::SoftwareRenderer(int width, int height, int threads) : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::invalid_argument("renderer size out of range");
    // hardware_concurrency may return 0, which becomes 1 thread; 12 cores give 8. An explicit
    // count is capped at 16 instead.
    if (threads <= 0)
        threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    workers_ = std::make_unique<RasterWorkers>(std::min(threads, 16));
    Reallocate();
}

// Defined here because destroying workers_ needs the full RasterWorkers type, which the header
// only declares.
SoftwareRenderer::~SoftwareRenderer() = default;

int SoftwareRenderer::Threads() const {
    return workers_->Count();
}

void SoftwareRenderer::Reallocate() {
    pending_.clear();
    // 1280 x 720 at scale 0.5 gives a 640 x 360 surface; neither side drops below one pixel.
    int w = std::max(1, static_cast<int>(std::lround(width_ * scale_)));
    int h = std::max(1, static_cast<int>(std::lround(height_ * scale_)));
    surface_ = Image(w, h, {0, 0, 0, 255});
    mask_.assign(static_cast<size_t>(w) * h, 0);
    // Scaled() compares the surface's size with the output's, so it is valid only after surface_
    // is replaced. A scale that rounds to the same size counts as unscaled and needs no second
    // buffer.
    if (Scaled()) {
        frame_ = Image(width_, height_, {0, 0, 0, 255});
        frameMask_.assign(static_cast<size_t>(width_) * height_, 0);
    } else {
        frame_ = Image();
        frameMask_ = {};
    }
    stretched_ = false;
}

void SoftwareRenderer::Resize(int width, int height) {
    // An unusable size, such as zero, keeps the old buffers.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return;
    width_ = width;
    height_ = height;
    Reallocate();
}

void SoftwareRenderer::SetRenderScale(float scale) {
    if (!std::isfinite(scale))
        return;
    scale = std::clamp(scale, 0.1f, 1.0f);
    // Returning early matters beyond speed, since Reallocate discards the recorded commands and
    // the pixels.
    if (scale == scale_)
        return;
    scale_ = scale;
    Reallocate();
}

void SoftwareRenderer::BeginFrame(Color clear) {
    pending_.clear();
    overlay_ = false;
    stretched_ = false;
    // The surface and its mask are cleared by the raster bands, each band its own rows: in
    // parallel, and just before the band draws into them. The clear goes first in the frame's list
    // as a mask clear that also names the whole surface and the colour.
    Item clearing{DrawCommand{}, true};
    // The non-empty source is what tells RasterizeBands to fill the colour as well; a plain
    // ClearMask leaves it empty.
    clearing.cmd.source = {0, 0, surface_.Width(), surface_.Height()};
    clearing.cmd.tint = clear;
    pending_.push_back(clearing);
    // The clear item reaches the surface's mask only, so the overlay's mask is reset here.
    std::fill(frameMask_.begin(), frameMask_.end(), 0);
}

void SoftwareRenderer::ClearMask() {
    // Recorded rather than done at once, so it takes effect between the commands before and after
    // it.
    pending_.push_back({DrawCommand{}, true});
    pending_.back().overlay = overlay_;
}

void SoftwareRenderer::BeginOverlay() {
    overlay_ = true;
}

void SoftwareRenderer::Draw(const DrawCommand& cmd) {
    pending_.push_back({cmd, false});
    Item& item = pending_.back();
    item.overlay = overlay_;
    // Overlay commands stay in output pixels because they are drawn onto the output-sized frame.
    if (Scaled() && !overlay_)
        Scale(item.cmd);
    // Rows the quad spans, so each band skips what cannot reach it.
    const Affine2& m = item.cmd.transform;
    float sw = static_cast<float>(cmd.source.w), sh = static_cast<float>(cmd.source.h);
    // The y of the four transformed corners. An unrotated 100 x 50 source with d = 2 and ty = 10
    // spans 10 to 110, stored as 9 to 111 with a row to spare on each side.
    float ys[4] = {m.ty, m.b * sw + m.ty, m.d * sh + m.ty, m.b * sw + m.d * sh + m.ty};
    float lo = std::min({ys[0], ys[1], ys[2], ys[3]}), hi = std::max({ys[0], ys[1], ys[2], ys[3]});
    // With non-finite corners the item keeps its unlimited range, so no band skips it.
    if (std::isfinite(lo) && std::isfinite(hi)) {
        item.y0 = static_cast<int>(std::floor(std::max(lo, -1e6f))) - 1;
        item.y1 = static_cast<int>(std::ceil(std::min(hi, 1e6f))) + 1;
    }
}

void SoftwareRenderer::Scale(DrawCommand& scaled) const {
    const DrawCommand cmd = scaled;
    // Taken from the real sizes, not scale_, because the surface is rounded: 1001 pixels at 0.5
    // become 501, a ratio of about 0.5005.
    float sx = static_cast<float>(surface_.Width()) / width_,
          sy = static_cast<float>(surface_.Height()) / height_;
    scaled.transform = Affine2::Scale(sx, sy) * cmd.transform;
    // A huge width stands for no clip and is left alone.
    if (cmd.clip.w < INT_MAX / 2) {
        scaled.clip = {
            static_cast<int>(std::floor(cmd.clip.x * sx)), static_cast<int>(std::floor(cmd.clip.y * sy)),
            static_cast<int>(std::ceil(cmd.clip.w * sx)), static_cast<int>(std::ceil(cmd.clip.h * sy))};
    }
}

void SoftwareRenderer::RasterizeBands(const std::vector<const Item*>& items, Image& target,
                                      std::vector<uint8_t>& mask,
                                      const std::function<void(int, int)>& before) const {
    const int h = target.Height(), w = target.Width();
    // With 8 threads a height of 1080 gives 32 bands of about 34 rows, and 2160 gives 45 bands of
    // 48.
    const int threads = workers_->Count();
    // Bands of about 48 rows keep the rows being blended in the core's cache; more bands than
    // threads also even out the work when the drawing is uneven.
    const int bands = std::max(1, std::min(h / 8, std::max(threads * 4, h / 48)));
    // One slot per band, added up after Run returns, so the threads never write to the shared
    // total.
    std::vector<uint64_t> touched(static_cast<size_t>(bands), 0);
    workers_->Run(bands, [&](int band) {
        // A band ends with the same expression the next one starts with, so the bands meet without
        // gaps or overlap.
        const int y0 = h * band / bands, y1 = h * (band + 1) / bands;
        if (before)
            before(y0, y1);
        const RectI rows{0, y0, w, y1 - y0};
        // Each band has its own rasterizer on the shared target and mask. Clipping to the band's
        // rows keeps threads off each other's pixels, so no locking is needed.
        Rasterizer raster;
        raster.BindShared(&target, mask.data());
        for (const Item* item : items) {
            if (item->y0 >= y1 || item->y1 <= y0)
                continue;
            if (item->clearMask) {
                // Clears this band's rows only; the other bands reach the same item in their own
                // pass.
                std::memset(mask.data() + static_cast<size_t>(y0) * w, 0, static_cast<size_t>(y1 - y0) * w);
                if (!item->cmd.source.Empty())  // the frame's clear
                    FillRows(target, y0, y1, ToRgba8(item->cmd.tint));
                continue;
            }
            DrawCommand c = item->cmd;
            c.clip = c.clip.Intersect(rows);
            if (!c.clip.Empty())
                raster.Draw(c);
        }
        touched[static_cast<size_t>(band)] = raster.PixelsTouched();
    });
    for (uint64_t t : touched)
        pixelsTouched_ += t;
}

void SoftwareRenderer::StretchRows(int y0, int y1) const {
    // Bilinear, pixel centres mapped onto pixel centres.
    const int sw = surface_.Width(), sh = surface_.Height();
    const float kx = static_cast<float>(sw) / width_, ky = static_cast<float>(sh) / height_;
    for (int y = y0; y < y1; ++y) {
        // Halving example: with 640 surface pixels for 1280, output 3 maps to 3.5 * 0.5 - 0.5 =
        // 1.25, between pixels 1 and 2 with weight 64 of 256. The clamp holds the borders at the
        // edge pixel.
        const float fy = std::clamp((y + 0.5f) * ky - 0.5f, 0.0f, static_cast<float>(sh - 1));
        const int ya = static_cast<int>(fy), yb = std::min(sh - 1, ya + 1);
        const int wy = static_cast<int>((fy - ya) * 256);
        const Rgba8* ra = surface_.Row(ya);
        const Rgba8* rb = surface_.Row(yb);
        Rgba8* out = frame_.Row(y);
        for (int x = 0; x < width_; ++x) {
            const float fx = std::clamp((x + 0.5f) * kx - 0.5f, 0.0f, static_cast<float>(sw - 1));
            const int xa = static_cast<int>(fx), xb = std::min(sw - 1, xa + 1);
            const int wx = static_cast<int>((fx - xa) * 256);
            auto mix = [&](uint8_t Rgba8::*c) {
                const int top = (ra[xa].*c) * (256 - wx) + (ra[xb].*c) * wx;
                const int bottom = (rb[xa].*c) * (256 - wx) + (rb[xb].*c) * wx;
                // The two weight pairs multiply to 65536, so the shift by 16 undoes them and 32768
                // rounds to nearest; a flat 255 stays 255.
                return static_cast<uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
            };
            out[x] = {mix(&Rgba8::r), mix(&Rgba8::g), mix(&Rgba8::b), mix(&Rgba8::a)};
        }
    }
}

void SoftwareRenderer::Flush() const {
    // Repeated reads stop here. A scaled frame not yet stretched goes on even with nothing
    // pending.
    if (pending_.empty() && (!Scaled() || stretched_))
        return;
    std::vector<const Item*> world, overlay;
    // At full scale overlay commands join the world list, keeping one order and one mask. The
    // lists point into pending_, which must stay unchanged until both are drawn.
    for (const Item& item : pending_)
        (item.overlay && Scaled() ? overlay : world).push_back(&item);
    // Must finish before the stretch, which blends neighbouring surface rows that may belong to
    // another band.
    if (!world.empty())
        RasterizeBands(world, surface_, mask_, {});
    if (Scaled()) {
        // The surface is stretched once a frame, when the overlay starts or the frame is read.
        const bool stretch = !stretched_;
        stretched_ = true;
        // Each band stretches its own rows and then draws the overlay on them. An empty overlay
        // list still runs the stretch.
        RasterizeBands(overlay, frame_, frameMask_, [&](int y0, int y1) {
            if (stretch)
                StretchRows(y0, y1);
        });
    }
    pending_.clear();
}

void SoftwareRenderer::EndFrame() {
    Flush();
}

const Image& SoftwareRenderer::Surface() const {
    Flush();
    return surface_;
}

// The reference is to a member buffer, so later drawing or a resize changes what it shows.
const Image& SoftwareRenderer::Frame() const {
    Flush();
    return Scaled() ? frame_ : surface_;
}

Image SoftwareRenderer::ReadPixels() const {
    return Frame();
}

}  // namespace Korvane::Engine
