#pragma once
// The main menu's shop advert: one thumbnail, drawn at random among those that apply to the
// player now (the personal offer, the special event, the starter pack, the arena pack, the piggy
// bank). An offer thumbnail shows its body only once its picture has loaded.

#include <string>
#include <vector>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMapArenaBase.h"
#include "client/app/tools/DownloadableImage.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "shared/model/profile/ProfileOffers.h"
#include "shared/model/shop/OffersConfig.h"

namespace Korvane::CxClient::UI::Shop {

class ShopThumbnailUIBase : public Engine::Component {
public:
    // Whether this advert applies to the player now.
    virtual bool Available() = 0;
};

template <class TConfig, class TData>
class ShopThumbnailUIOfferBase : public ShopThumbnailUIBase {
public:
    Engine::Ref<Engine::GameObject> parentObject;
    Engine::Ref<Tools::DownloadableImage> image;
    TConfig Config;

    bool Available() override {
        TConfig config;
        return ProfileData() && GetConfig(config) && !Purchased(config);
    }
    virtual const CxShared::ProfileOfferData* ProfileData() const = 0;
    virtual bool GetConfig(TConfig& config) const = 0;
    virtual std::string ThumbnailUrl() const = 0;
    virtual bool Purchased(const TConfig& config) const = 0;
    virtual void Set() {}

    void ImageDownloaded() {
        RemoveListeners();
        if (parentObject)
            parentObject->SetActive(true);
    }
    void Hide() {
        RemoveListeners();
        if (parentObject)
            parentObject->SetActive(false);
    }

protected:
    const TData* Data() const { return Config.Data ? &*Config.Data : nullptr; }

    void OnEnable() override {
        Hide();
        if (!GetConfig(Config))
            return;
        if (Tools::DownloadableImage* picture = image.Get()) {
            success_ = picture->OnSuccess.Subscribe([this] { ImageDownloaded(); });
            fail_ = picture->OnFail.Subscribe([this] { Hide(); });
            picture->Set(ThumbnailUrl());
        }
        Set();
    }
    void OnDisable() override { RemoveListeners(); }

private:
    void RemoveListeners() {
        if (Tools::DownloadableImage* picture = image.Get()) {
            if (success_)
                picture->OnSuccess.Unsubscribe(success_);
            if (fail_)
                picture->OnFail.Unsubscribe(fail_);
        }
        success_ = fail_ = 0;
    }

    Engine::SubscriptionId success_ = 0, fail_ = 0;
};

class ShopThumbnailUIOfferPersonal
    : public ShopThumbnailUIOfferBase<CxShared::OfferPersonalConfig, CxShared::OfferPersonalData> {
public:
    Engine::Ref<Engine::UiText> textTimer, textDiscount;

    const CxShared::ProfileOfferData* ProfileData() const override;
    bool GetConfig(CxShared::OfferPersonalConfig& config) const override;
    std::string ThumbnailUrl() const override;
    bool Purchased(const CxShared::OfferPersonalConfig& config) const override;
    void Set() override;

protected:
    void Update() override;
};

class ShopThumbnailUIOfferSpecialEvent
    : public ShopThumbnailUIOfferBase<CxShared::OfferSpecialEventConfig, CxShared::OfferSpecialEventData> {
public:
    Engine::Ref<Engine::UiText> textTimer;

    const CxShared::ProfileOfferData* ProfileData() const override;
    bool GetConfig(CxShared::OfferSpecialEventConfig& config) const override;
    std::string ThumbnailUrl() const override;
    bool Purchased(const CxShared::OfferSpecialEventConfig& config) const override;

protected:
    void Update() override;
};

class ShopThumbnailUIOfferStarter
    : public ShopThumbnailUIOfferBase<CxShared::OfferStarterPackConfig, CxShared::OfferStarterPackData> {
public:
    Engine::Ref<Engine::UiText> textTimer;

    const CxShared::ProfileOfferData* ProfileData() const override;
    bool GetConfig(CxShared::OfferStarterPackConfig& config) const override;
    std::string ThumbnailUrl() const override;
    bool Purchased(const CxShared::OfferStarterPackConfig& config) const override;

protected:
    void Update() override;
};

class ShopThumbnailUIOfferArena : public ShopThumbnailUIBase {
public:
    Engine::Ref<Engine::UiImage> image;
    const SOMapArenaSprite* mapPreview = nullptr;
    Engine::Ref<Engine::UiText> textTimer;

    // The record holds an arena offer; whether it is bought is seen when it is shown.
    bool Available() override;
    void Hide() { GetGameObject().SetActive(false); }

protected:
    void OnEnable() override;
    void Update() override;

private:
    CxShared::OfferArenaPackConfig _config;
    bool found_ = false;
};

class ShopThumbnailUIPiggyBank : public ShopThumbnailUIBase {
public:
    Engine::Ref<Engine::UiText> textTimer;

    // Both stored amounts reach their thresholds, in the active window or not.
    bool Available() override;

protected:
    void Update() override;
};

// Each time it is shown, adds a copy of one available thumbnail, drawn with the shared generator.
class ShopThumbnailInitiator : public Engine::Component {
public:
    std::vector<TemplateReference> thumbnails;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    // One dormant copy per template, kept out of sight, that the availability question is put to.
    std::vector<Engine::Ref<ShopThumbnailUIBase>> Prototypes();

    Engine::Ref<Engine::GameObject> prototypes_;
    std::vector<Engine::Ref<ShopThumbnailUIBase>> loaded_;
};

}  // namespace Korvane::CxClient::UI::Shop
