/*
 * Presents the rating dialog as an offer in the scene flow. CanBeShown combines the module's
 * limits, the base offer's rules and two hooks for derived classes. OnShow marks the dialog as
 * shown and listens for its closing; DialogClosed then stops listening and completes the offer.
 */
#include "framework/platform_services/rate_me_base_offer.h"

#include "engine/core/log.h"

namespace Tesk::RateMePlugin {

using SceneManagement::OfferReply;
using SceneManagement::SceneOfferBase;

RataMeBaseOffer::RataMeBaseOffer() { allowOnSameScene = true; }

// The handler holds a plain pointer to this object, so it must be gone before the object is.
RataMeBaseOffer::~RataMeBaseOffer() {
  if (listening_)
    RateMeModule::RemoveCloseHandler(
        RateMeModule::CloseHandler::Bind(this, &RataMeBaseOffer::DialogClosed));
}

bool RataMeBaseOffer::IsEmpty() { return SceneOfferBase::IsEmpty(); }

bool RataMeBaseOffer::CanBeShown(const std::string& current_scene) {
  if (!RateMeModule::IsValidEvaluation()) {
    eng::log::Warning(
        "Rate me dialogue display limits exceeded. Clear Player prefs to reset limits.");
    return false;
  }
  return SceneOfferBase::CanBeShown(current_scene) &&
         ExtraConditions(current_scene, target_scene()) && IsCanBeShown(current_scene);
}

OfferReply RataMeBaseOffer::OnShow(const std::string& current_scene) {
  if (!RateMeModule::SetDialogueState(RateMeModule::DialogState::ShowWithScene))
    return OfferReply::Skipped;
  // Keeps a second showing before the close from adding the handler twice.
  if (!listening_) {
    RateMeModule::AddCloseHandler(
        RateMeModule::CloseHandler::Bind(this, &RataMeBaseOffer::DialogClosed));
    listening_ = true;
  }
  OnShowDialog(current_scene, target_scene());
  return SceneOfferBase::OnShow(current_scene);
}

bool RataMeBaseOffer::ExtraConditions(const std::string&, const std::string&) { return true; }
void RataMeBaseOffer::OnShowDialog(const std::string&, const std::string&) {}
bool RataMeBaseOffer::IsCanBeShown(const std::string&) { return true; }

void RataMeBaseOffer::DialogClosed(bool) {
  // Runs while the module is calling its close handlers; it walks a snapshot of them, so removing
  // this one is allowed.
  RateMeModule::RemoveCloseHandler(
      RateMeModule::CloseHandler::Bind(this, &RataMeBaseOffer::DialogClosed));
  listening_ = false;
  OnComplete();
}

}  // namespace Tesk::RateMePlugin
