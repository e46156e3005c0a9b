/*
 * Builds the hidden menu's window over several frames and takes it down again. The constructor
 * starts a routine that makes the container, collects the extensions and then adds the information
 * text, the tools and the blocks. These steps share contentHeight, the distance from the top at
 * which the next part begins; each step adds to it, so their order is the order on screen.
 * Extension callbacks run behind a guard, so one that throws does not stop the rest. Closing stops
 * the routine, tells the extensions and loads the scene that was left.
 */
#include "hidden_window.h"

#include <algorithm>
#include <memory>

#include "diagnostics_state.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/core/catched_exception.h"
#include "framework/core/const_settings.h"
#include "framework/platform_services/in_app_review.h"
#include "framework/scenes/scene_loader_base.h"
#include "system_facts.h"
#include "test_helper.h"

namespace Tesk {
namespace {

using Utility::HiddenMenuExtension;
using Entry = HiddenInformation::HiddenWindow::Entry;

constexpr float kLineHeight = HiddenInformation::HiddenWindow::singleControllLineHeight;
constexpr float kScrollbarWidth = HiddenInformation::HiddenWindow::rightScrollOffset;
constexpr float kReferenceSize = 700;  // the simple canvas's reference resolution
constexpr float kTextLineHeight = 30;
const eng::Color kBackground(0, 0.208f, 0.208f, 1);
const eng::Color kScrollbar(1, 1, 1, 0.7f);
const eng::Color kScrollHandle(0.63f, 1, 0.63f, 1);
const eng::Color kLoadingCover(0.6f, 0.6f, 0.6f, 0.7f);
const eng::Color kProgress(0.3f, 1, 0.3f, 1);

// Runs one extension; a failure is logged with its type and target and the menu goes on.
template <class F>
bool Guarded(const Entry& e, F&& call) {
  try {
    call();
    // BuildTools and BuildBlocks use the result to add height only for extensions that finished.
    return true;
  } catch (...) {
    CatchedException::Log("Hidden menu attach " + std::string(Utility::ExtensionName(e.type)) +
                          " extension failed. Target: " + e.target);
    return false;
  }
}

eng::Image* AddImage(eng::GameObject* go, eng::Color color) {
  auto* image = go->AddComponent<eng::Image>();
  image->color = color;
  return image;
}

// Keeps the scrollbar's handle where the scroll view is; hidden while everything fits.
class ScrollbarFollower final : public eng::Component {
 public:
  eng::Handle<eng::ScrollRect> scroll;
  eng::Handle<eng::RectTransform> view, content, handle;
  eng::Handle<eng::GameObject> bar;

 protected:
  void LateUpdate() override {
    eng::RectTransform* v = view.get();
    eng::RectTransform* c = content.get();
    eng::RectTransform* h = handle.get();
    eng::ScrollRect* s = scroll.get();
    eng::GameObject* b = bar.get();
    if (!v || !c || !h || !s || !b) return;
    float shown = v->rect().height, total = c->rect().height;
    // The half unit of slack keeps rounding from showing the bar when the content just fits.
    bool needed = total > shown + 0.5f;
    if (b->activeSelf() != needed) b->SetActive(needed);
    if (!needed) return;
    // A view of 600 over content of 2400 gives a handle of 0.25; scrolled to the top it spans 0.75
    // to 1. The lower limit of 0.05 keeps the handle visible beside very long content.
    float size = std::clamp(shown / total, 0.05f, 1.f);
    // Bottom to top: 0 at the end of the content, 1 at its top.
    float at = std::clamp(s->verticalNormalizedPosition(), 0.f, 1.f) * (1 - size);
    h->SetAnchors({0, at}, {1, at + size});
  }
};

}  // namespace

HiddenInformation::HiddenWindow::HiddenWindow(std::string backToScene)
    : CanvasConstructor("HiddenMenu", CreateSimpleCanvas()),
      backToSceneName(std::move(backToScene)) {
  // The simple canvas scales by the shorter screen side against its reference.
  float screen_height = float(std::max(1, eng::Screen::height()));
  float screen_width = float(std::max(1, eng::Screen::width()));
  // Converts pixels to canvas units: a 1080 x 1920 screen is about 1244 units high, so a top inset
  // of 96 pixels becomes about 62 units. Both sides are held at 1 or more, so no division is by
  // zero.
  float canvas_height = screen_height * kReferenceSize / std::min(screen_width, screen_height);
  eng::ScreenRect safe = eng::Screen::safeArea();
  float top_inset = screen_height - (safe.y + safe.height);
  safeAreaTopOffset = canvas_height * (std::max(0.f, top_inset) / screen_height);
  routine_ = eng::Routines::Start(Build(), baseTran);
}

// The routine works on this object's members, so it must not resume after the window is gone.
HiddenInformation::HiddenWindow::~HiddenWindow() { eng::Routines::Stop(routine_); }

eng::Routine HiddenInformation::HiddenWindow::Build() {
  // The content starts below the top inset, with a gap of 5 units.
  contentHeight = safeAreaTopOffset + 5;
  BuildContainer();
  co_await eng::NextFrame{};
  // Collected once for the whole build, so an extension registered during a later frame does not
  // join a half-built menu. These are the registry's own entries, not copies.
  for (auto type :
       {HiddenMenuExtension::BuildInfo, HiddenMenuExtension::Utility, HiddenMenuExtension::GUILine,
        HiddenMenuExtension::GUIBlock, HiddenMenuExtension::OnClosed})
    for (const Entry* e : Utility::HiddenMenuExtensions::Of(type)) extensions.push_back(e);
  SetProgress(0.4f);
  co_await eng::NextFrame{};
  BuildInformation();
  SetContentSize();
  SetProgress(0.5f);
  co_await eng::NextFrame{};
  BuildTools();
  SetContentSize();
  SetProgress(0.7f);
  co_await eng::NextFrame{};
  BuildBlocks();
  SetContentSize();
  if (eng::GameObject* cover = loadingOverlay.get()) eng::Destroy(cover);
  built = true;
}

void HiddenInformation::HiddenWindow::BuildContainer() {
  eng::Transform* base = &baseObject->transform();
  eng::GameObject* background = AddObject("Background", base, {0, 0, 1, 1}, {0, 0, 0, 0});
  AddImage(background, kBackground);

  // Fitted to the safe area across, the whole height down.
  float width = float(std::max(1, eng::Screen::width()));
  eng::ScreenRect safe = eng::Screen::safeArea();
  eng::RectTransform* view = nullptr;
  eng::RectTransform* content = AddRectView(&background->transform(), contentHeight, &view);
  // Anchors are fractions of the screen: a safe area from 100 to 1900 on a width of 2000 gives
  // 0.05 to 0.95.
  view->SetAnchors({safe.x / width, 0}, {(safe.x + safe.width) / width, 1});
  view->set_sizeDelta({0, 0});
  view->set_anchoredPosition({0, 0});
  // Narrowed by the scrollbar's width and moved left by half of it, which frees the strip at the
  // right edge for the bar.
  content->set_anchoredPosition({-kScrollbarWidth / 2, 0});
  content->set_sizeDelta({-kScrollbarWidth, contentHeight});
  mainContentTran = content;
  mainScrollRect = view->gameObject()->GetComponent<eng::ScrollRect>();

  eng::GameObject* bar =
      AddObject("Scrollbar", &view->transform(), {1, 0, 1, 1}, {0, 0, kScrollbarWidth, 0}, 1, 0.5f);
  AddImage(bar, kScrollbar)->raycastTarget = false;
  eng::RectTransform* handle = nullptr;
  AddObject("Handle", &bar->transform(), &handle, {0, 0, 1, 1}, {0, 0, 0, 0});
  AddImage(handle->gameObject(), kScrollHandle)->raycastTarget = false;
  // The follower sits on the view and not on the bar, so hiding the bar does not switch off the
  // component that has to show it again.
  auto* follower = view->gameObject()->AddComponent<ScrollbarFollower>();
  follower->scroll = mainScrollRect;
  follower->view = view;
  follower->content = content;
  follower->handle = handle;
  follower->bar = bar;

  // Lies over the unfinished content until Build destroys it after the last step.
  eng::GameObject* cover = AddObject("Loading", base, {0, 0, 1, 1}, {0, 0, 0, 0});
  AddImage(cover, kLoadingCover);
  loadingOverlay = cover;
  eng::RectTransform* progress = nullptr;
  AddObject("Progress", &cover->transform(), &progress, {0.1f, 0.5f, 0.2f, 0.5f},
            {0, 0, 0, kLineHeight});
  AddImage(progress->gameObject(), kProgress);
  loadProgressRect = progress;
}

void HiddenInformation::HiddenWindow::SetProgress(float right) {
  if (eng::RectTransform* bar = loadProgressRect.get())
    bar->SetAnchors({0.1f, 0.5f}, {right, 0.5f});
}

// Must follow each step that changes contentHeight, or the scroll view keeps its old range and the
// new part cannot be scrolled to.
void HiddenInformation::HiddenWindow::SetContentSize() {
  if (eng::RectTransform* content = mainContentTran.get())
    content->set_sizeDelta({-kScrollbarWidth, contentHeight});
}

// Filters the set collected by Build, not the registry. The priority order holds, because Build
// appended each type already sorted.
std::vector<const Entry*> HiddenInformation::HiddenWindow::Of(HiddenMenuExtension type) const {
  std::vector<const Entry*> list;
  for (const Entry* e : extensions)
    if (e->type == type) list.push_back(e);
  return list;
}

std::string HiddenInformation::HiddenWindow::InformationText(
    const std::vector<const Entry*>& extensions) {
  const Diagnostics::SystemFacts& f = Diagnostics::systemFacts();
  std::string text = eng::Application::identifier() + ": <b>" + eng::Application::version() +
                     "</b>\nEngine: <b>" + eng::Application::version() + "</b> Prototype: <b>" +
                     std::string(ConstSettings::version) +
                     "</b>\nCore: " + std::to_string(f.processorCount) + "x" +
                     std::to_string(f.processorFrequency) + "hz " + f.operatingSystem +
                     " RAM: " + std::to_string(f.systemMemorySize) +
                     " GPU: " + std::to_string(f.graphicsMemorySize) + "\n";
  // All extensions append to the same string, so what one wrote before it threw stays in the text.
  for (const Entry* e : extensions)
    if (e->type == HiddenMenuExtension::BuildInfo && e->build_info)
      Guarded(*e, [&] { e->build_info(text); });
  // A final line break would count as one more, empty line when the height is worked out.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

void HiddenInformation::HiddenWindow::BuildInformation() {
  eng::RectTransform* content = mainContentTran.get();
  if (!content) return;
  std::string info = InformationText(extensions);
  // The height follows from the line breaks alone: 3 of them make 4 lines, or 120 units.
  float lines = 1 + float(std::count(info.begin(), info.end(), '\n'));
  float height = lines * kTextLineHeight;
  eng::Text* text =
      AddText(&content->transform(), {0, 1, 1, 1}, {0, -contentHeight, 0, height}, 0.5f, 1);
  text->text = info;
  text->color = eng::Color::White();
  text->alignment = eng::TextAnchor::UpperCenter;
  text->resizeTextMaxSize = 30;
  text->gameObject()->AddComponent<eng::Outline>();
  contentHeight += height;
}

namespace {

eng::RectTransform* NewRow(eng::Transform* column) {
  eng::RectTransform* row = CanvasConstructor::AddHorizontal(column);
  auto* element = row->gameObject()->AddComponent<eng::LayoutElement>();
  // Minimum and preferred height are equal, since BuildTools reckons each row as exactly one line
  // height.
  element->minHeight = element->preferredHeight = kLineHeight;
  return row;
}

void CloseMenu() {
  // The window leaves the state first: closing loads a scene and ends the menu's one.
  std::unique_ptr<HiddenInformation::HiddenWindow> window = std::move(Diagnostics::state().window);
  // A second call finds no window in the state and does nothing. The window is destroyed when this
  // function returns, after Close has finished.
  if (window) window->Close();
}

void ClearData() {
  eng::Prefs::DeleteAll();
  // Written at once, so a kill right after loses nothing of the clearing.
  eng::Prefs::Save();
  eng::log::Info("Hidden menu: every stored preference was deleted");
}

}  // namespace

void HiddenInformation::HiddenWindow::BuildTools() {
  eng::RectTransform* content = mainContentTran.get();
  if (!content) return;
  eng::RectTransform* column = AddVertical(&content->transform());
  // With the pivot at the top edge, the column grows downwards from contentHeight when its final
  // height is set below.
  column->set_pivot({0.5f, 1});
  column->SetAnchors({0, 1}, {1, 1});
  column->set_anchoredPosition({0, -contentHeight});
  column->set_sizeDelta({0, kLineHeight});
  eng::Transform* area = &column->transform();

  eng::Transform* first = &NewRow(area)->transform();
  AddButton(first, "Rate app", [] { Services::InAppReview::Launch(); });
  AddToggle(first, "Test Helper", TestHelper::Find() != nullptr,
            [](ChangeToggle*, bool on) { TestHelper::Switch(on); });
  AddButton(first, "Clear data", &ClearData);
  AddButton(first, "Close", &CloseMenu);

  // A square screen counts as portrait.
  bool landscape = eng::Screen::height() < eng::Screen::width();
  int per_row = landscape ? rowLandscape : rowPortrait;
  eng::Transform* row = nullptr;
  int placed = 0;
  for (const Entry* e : Of(HiddenMenuExtension::Utility)) {
    // With 3 controls a row, 7 extensions start rows at 0, 3 and 6. The count rises before the
    // guarded call, so an extension that throws still uses up its place.
    if (placed++ % per_row == 0) {
      row = &NewRow(area)->transform();
      ++utilityRows;
    }
    Guarded(*e, [&] { e->control(row); });
  }

  int handlers = 0;
  if (auto list = onCreateGUI().Snapshot()) {
    for (const CreateGuiHandler& handler : *list) {
      // Counted before the call, so a handler that throws still has a line reserved, unlike a
      // GUILine extension, which counts only when it succeeds.
      ++handlers;
      try {
        handler(area);
      } catch (...) {
        CatchedException::Log("Hidden menu onCreateGUI failed.");
      }
    }
  }

  int lines = 0;
  for (const Entry* e : Of(HiddenMenuExtension::GUILine))
    if (Guarded(*e, [&] { e->control(area); })) ++lines;

  // The 1 is the row of built-in tools. With 3 utility rows, 1 handler and 2 lines the column is 7
  // lines high; a handler or line extension that adds more than one line would overlap what
  // follows.
  float height = kLineHeight * float(1 + utilityRows + handlers + lines);
  column->set_sizeDelta({0, height});
  contentHeight += height;
}

void HiddenInformation::HiddenWindow::BuildBlocks() {
  eng::RectTransform* content = mainContentTran.get();
  if (!content) return;
  // A block returns the new total and not its own height: given 500, a block of 120 returns 620.
  // If it throws, the total stays as it was and the next block starts at the same place.
  for (const Entry* e : Of(HiddenMenuExtension::GUIBlock)) {
    float height = contentHeight;
    if (Guarded(*e, [&] { height = e->block(&content->transform(), contentHeight); }))
      contentHeight = height;
  }
}

void HiddenInformation::HiddenWindow::Close() {
  // Stopped first, so an unfinished build adds nothing more while the menu closes.
  eng::Routines::Stop(routine_);
  // Read from the registry, because the window's own list is still empty if the menu closes before
  // Build has collected it.
  for (const Entry* e : Utility::HiddenMenuExtensions::Of(HiddenMenuExtension::OnClosed))
    Guarded(*e, [&] { e->closed(); });
  std::shared_ptr<eng::AsyncOperation> load;
  if (!backToSceneName.empty()) load = eng::SceneManager::LoadSceneAsync(backToSceneName);
  // Covers both an empty name, when no scene was active at opening, and a scene for which no load
  // could be started.
  if (!load) {
    std::string first = SceneManagement::SceneLoaderBase::first_scene();
    eng::log::Warning("Hidden menu: the scene '" + backToSceneName +
                      "' cannot be loaded again; going to the first scene '" + first + "'");
    load = eng::SceneManager::LoadSceneAsync(first);
  }
  if (!load) {
    eng::log::Error("Hidden menu: the first scene cannot be loaded either");
    return;
  }
  // The check waits until the scene is loaded, so that an event system of its own is found. The
  // function captures nothing of the window, which may be gone by then.
  load->completed = [](eng::AsyncOperation&) { CanvasConstructor::CreateEventSystemIfNotExist(); };
}

}  // namespace Tesk
