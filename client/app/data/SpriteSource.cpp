#include "client/app/data/SpriteSource.h"

namespace Korvane::CxClient::UI {

namespace {
NullSpriteSource noPictures;
ISpriteSource* installed = nullptr;
}  // namespace

ISpriteSource& DefaultSprites() { return installed ? *installed : noPictures; }

void SetDefaultSprites(ISpriteSource* source) { installed = source; }

}  // namespace Korvane::CxClient::UI
