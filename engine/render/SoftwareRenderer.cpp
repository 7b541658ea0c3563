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

// A few threads that take band jobs off a shared counter; the calling thread works too.
class RasterWorkers {
public:
    explicit RasterWorkers(int threads) {
        for (int i = 1; i < threads; ++i)
            threads_.emplace_back([this] { Loop(); });
    }
    ~RasterWorkers() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    int Count() const { return static_cast<int>(threads_.size()) + 1; }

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
        for (int i = next_.fetch_add(1); i < jobs_; i = next_.fetch_add(1))
            (*job_)(i);
    }
    void Loop() {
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
    if (threads <= 0)
        threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    workers_ = std::make_unique<RasterWorkers>(std::min(threads, 16));
    Reallocate();
}

SoftwareRenderer::~SoftwareRenderer() = default;

int SoftwareRenderer::Threads() const {
    return workers_->Count();
}

void SoftwareRenderer::Reallocate() {
    pending_.clear();
    int w = std::max(1, static_cast<int>(std::lround(width_ * scale_)));
    int h = std::max(1, static_cast<int>(std::lround(height_ * scale_)));
    surface_ = Image(w, h, {0, 0, 0, 255});
    mask_.assign(static_cast<size_t>(w) * h, 0);
}

void SoftwareRenderer::Resize(int width, int height) {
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
    if (scale == scale_)
        return;
    scale_ = scale;
    Reallocate();
}

void SoftwareRenderer::BeginFrame(Color clear) {
    pending_.clear();
    surface_.Fill(ToRgba8(clear));
    std::fill(mask_.begin(), mask_.end(), 0);
}

void SoftwareRenderer::ClearMask() {
    pending_.push_back({DrawCommand{}, true});
}

void SoftwareRenderer::Draw(const DrawCommand& cmd) {
    pending_.push_back({cmd, false});
    Item& item = pending_.back();
    if (scale_ != 1)
        Scale(item.cmd);
    // Rows the quad spans, so each band skips what cannot reach it.
    const Affine2& m = item.cmd.transform;
    float sw = static_cast<float>(cmd.source.w), sh = static_cast<float>(cmd.source.h);
    float ys[4] = {m.ty, m.b * sw + m.ty, m.d * sh + m.ty, m.b * sw + m.d * sh + m.ty};
    float lo = std::min({ys[0], ys[1], ys[2], ys[3]}), hi = std::max({ys[0], ys[1], ys[2], ys[3]});
    if (std::isfinite(lo) && std::isfinite(hi)) {
        item.y0 = static_cast<int>(std::floor(std::max(lo, -1e6f))) - 1;
        item.y1 = static_cast<int>(std::ceil(std::min(hi, 1e6f))) + 1;
    }
}

void SoftwareRenderer::Scale(DrawCommand& scaled) const {
    const DrawCommand cmd = scaled;
    float sx = static_cast<float>(surface_.Width()) / width_,
          sy = static_cast<float>(surface_.Height()) / height_;
    scaled.transform = Affine2::Scale(sx, sy) * cmd.transform;
    if (cmd.clip.w < INT_MAX / 2) {
        scaled.clip = {
            static_cast<int>(std::floor(cmd.clip.x * sx)), static_cast<int>(std::floor(cmd.clip.y * sy)),
            static_cast<int>(std::ceil(cmd.clip.w * sx)), static_cast<int>(std::ceil(cmd.clip.h * sy))};
    }
}

void SoftwareRenderer::Flush() const {
    if (pending_.empty())
        return;
    const int h = surface_.Height(), w = surface_.Width();
    const int threads = workers_->Count();
    // Bands of about 48 rows keep the rows being blended in the core's cache; more bands than
    // threads also even out the work when the drawing is uneven.
    const int bands = std::max(1, std::min(h / 8, std::max(threads * 4, h / 48)));
    std::vector<uint64_t> touched(static_cast<size_t>(bands), 0);
    workers_->Run(bands, [&](int band) {
        const int y0 = h * band / bands, y1 = h * (band + 1) / bands;
        const RectI rows{0, y0, w, y1 - y0};
        Rasterizer raster;
        raster.BindShared(&surface_, mask_.data());
        for (const Item& item : pending_) {
            if (item.y0 >= y1 || item.y1 <= y0)
                continue;
            if (item.clearMask) {
                std::memset(mask_.data() + static_cast<size_t>(y0) * w, 0, static_cast<size_t>(y1 - y0) * w);
                continue;
            }
            DrawCommand c = item.cmd;
            c.clip = c.clip.Intersect(rows);
            if (!c.clip.Empty())
                raster.Draw(c);
        }
        touched[static_cast<size_t>(band)] = raster.PixelsTouched();
    });
    for (uint64_t t : touched)
        pixelsTouched_ += t;
    pending_.clear();
}

void SoftwareRenderer::EndFrame() {
    Flush();
}

const Image& SoftwareRenderer::Surface() const {
    Flush();
    return surface_;
}

Image SoftwareRenderer::ReadPixels() const {
    Flush();
    if (surface_.Width() == width_ && surface_.Height() == height_)
        return surface_;
    // Nearest upscale of the internal surface to the output size.
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        int sy = std::min(surface_.Height() - 1, y * surface_.Height() / height_);
        for (int x = 0; x < width_; ++x)
            out.Set(x, y, surface_.At(std::min(surface_.Width() - 1, x * surface_.Width() / width_), sy));
    }
    return out;
}

}  // namespace Korvane::Engine
