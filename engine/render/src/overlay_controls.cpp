/*
 * Draws buttons, labels, sliders and scrolling text, each in an ImGui window of its own at the
 * caller's rectangle. The calls are immediate: a control exists only in frames where its function
 * runs, between ImGui::NewFrame and ImGui::Render, and the result tells what happened in that
 * frame. Window names come from a kind letter and the rectangle's corner, so a control that moves
 * to another whole-number place becomes a new window to ImGui.
 */
#include "engine/render/overlay_controls.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

namespace eng::Overlay {
namespace {

constexpr ImGuiWindowFlags kBare =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoFocusOnAppearing;

// One borderless window per control, named by its place so it keeps its state across frames.
bool BeginArea(const Rect& r, const char* kind, ImGuiWindowFlags extra = 0) {
  char name[48];
  // The corner is cut to whole numbers: a button at (10.7, 20.2) is named "##b10_20". Two controls
  // of one kind whose corners give the same numbers share a window.
  std::snprintf(name, sizeof name, "##%s%d_%d", kind, int(r.x), int(r.y));
  ImGui::SetNextWindowPos({r.x, r.y});
  ImGui::SetNextWindowSize({r.width, r.height});
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  bool open = ImGui::Begin(name, nullptr, kBare | extra);
  // Begin has already read both values, so they are popped here, before the contents, and the
  // style stack stays balanced whether or not the window is open.
  ImGui::PopStyleVar(2);
  return open;
}

ImVec4 ToImGui(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

bool Button(const Rect& rect, std::string_view label, float font_scale) {
  bool pressed = false;
  if (BeginArea(rect, "b")) {
    ImGui::SetWindowFontScale(font_scale);
    char caption[64];  // the overlay wants it terminated; no allocation in the frame
    // The precision stops the read at the view's length, as a view need not be terminated. Labels
    // longer than 63 bytes are cut.
    std::snprintf(caption, sizeof caption, "%.*s", int(label.size()), label.data());
    pressed = ImGui::Button(caption, {rect.width, rect.height});
  }
  // ImGui wants End after each Begin, even one that returned false, so it stands outside the
  // condition.
  ImGui::End();
  return pressed;
}

void Label(const Rect& rect, std::string_view text, Color color, float font_scale) {
  // Sized to its text, on a dim backdrop so it reads over any scene.
  char name[48];
  std::snprintf(name, sizeof name, "##l%d_%d", int(rect.x), int(rect.y));
  ImGui::SetNextWindowPos({rect.x, rect.y});
  ImGui::SetNextWindowBgAlpha(0.45f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {3, 1});
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoInputs |
                                      ImGuiWindowFlags_AlwaysAutoResize |
                                      ImGuiWindowFlags_NoFocusOnAppearing;
  bool open = ImGui::Begin(name, nullptr, kFlags);
  ImGui::PopStyleVar(2);
  if (open) {
    ImGui::SetWindowFontScale(font_scale);
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(color));
    // Only the width of the rectangle limits a label: lines wrap there, and the height follows
    // from the text.
    ImGui::PushTextWrapPos(rect.width);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
  }
  ImGui::End();
}

bool Slider(const Rect& rect, float* value, float min, float max) {
  bool changed = false;
  if (BeginArea(rect, "s")) {
    // The bar fills the rectangle's height, so a press anywhere on it takes the slider.
    float pad = std::max(0.f, (rect.height - ImGui::GetFontSize()) / 2);
    // A slider is as tall as its font plus twice this padding: a height of 40 with a font of 14
    // gives 13 above and below.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {ImGui::GetStyle().FramePadding.x, pad});
    ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, rect.height / 2);
    ImGui::SetNextItemWidth(rect.width);
    changed = ImGui::SliderFloat("##value", value, min, max, "");
    ImGui::PopStyleVar(2);
  }
  ImGui::End();
  return changed;
}

bool ScrollText(const Rect& rect, std::string_view text, bool scroll_to_end, float font_scale) {
  // Stays false if the window is not open. The distance tested below is squared, so a tap may
  // stray just under 10 pixels from where it was pressed.
  bool tapped = false;
  ImGui::SetNextWindowBgAlpha(0.75f);
  char name[48];
  std::snprintf(name, sizeof name, "##t%d_%d", int(rect.x), int(rect.y));
  ImGui::SetNextWindowPos({rect.x, rect.y});
  ImGui::SetNextWindowSize({rect.width, rect.height});
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                      ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                      ImGuiWindowFlags_NoCollapse;
  if (ImGui::Begin(name, nullptr, kFlags)) {
    ImGui::SetWindowFontScale(font_scale);
    // Zero wraps at the window's right edge.
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    // The cursor now stands just after the text, so aligning it with the bottom shows the last
    // line.
    if (scroll_to_end) ImGui::SetScrollHereY(1);
    // A tap is a release over the view that did not drag it.
    tapped = ImGui::IsWindowHovered() && ImGui::IsMouseReleased(0) &&
             ImGui::GetIO().MouseDragMaxDistanceSqr[0] < 100;
    // The offset moves against the pointer: dragging down by 5 pixels lowers it by 5, and the text
    // follows the finger.
    if (ImGui::IsWindowHovered() && ImGui::IsMouseDragging(0))
      ImGui::SetScrollY(ImGui::GetScrollY() - ImGui::GetIO().MouseDelta.y);
  }
  ImGui::End();
  return tapped;
}

}  // namespace eng::Overlay
