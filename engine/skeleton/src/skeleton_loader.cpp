/*
 * Builds SkeletonData from JSON text. ReadDocument goes through bones, slots, skins and animations
 * in that order, because each part names earlier ones and stores their index. A Reader travels
 * along to supply defaults and log a warning for each unusable value. Attachment names go into one
 * list, so a name has the same index in slots, skins and timelines. Whatever goes wrong, the
 * result has the default skin at the front of its skins.
 */
#include "engine/skeleton/skeleton_loader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/render/sprite.h"

namespace eng {
namespace {

using json = nlohmann::json;

// Reads values with defaults, warning about each one that is present but unusable.
class Reader {
 public:
  // Keeps a reference to `data`, which must outlive the reader.
  Reader(SkeletonData& data, std::string_view file) : data_(data), file_(file) {}

  void Problem(const std::string& what) { log::Warning("skeleton " + file_ + ": " + what); }

  // A missing key gives the fallback silently; one that is present but unusable gives it with a
  // warning. `where` names the part of the file in that warning.
  float Number(const json& obj, const char* key, float fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (float v; Finite(*it, &v)) return v;
    Problem(where + ": '" + key + "' is not a number");
    return fallback;
  }
  // A number that is finite as a float.
  static bool Finite(const json& v, float* out) {
    // Checked first because converting any other JSON type to a number throws.
    if (!v.is_number()) return false;
    *out = v.get<float>();
    // A number too large for a float, such as 1e300, is refused here. `out` may have been written
    // even so, so use it only when this returns true.
    return std::isfinite(*out);
  }

  // Missing, null and unusable all come back as an empty string, so callers treat empty as not
  // given.
  std::string Text(const json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    Problem(where + ": '" + key + "' is not a text");
    return {};
  }

  Color ReadColor(const json& obj, const char* key, const std::string& where) {
    std::string hex = Text(obj, key, where);
    if (hex.empty()) return Color::White();
    // Checking every digit here keeps std::stoi below from throwing.
    bool ok = (hex.size() == 6 || hex.size() == 8) &&
              hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (!ok) {
      Problem(where + ": colour '" + hex + "' is not rrggbb or rrggbbaa");
      return Color::White();
    }
    auto channel = [&](size_t i) {
      // With six digits the fourth channel has nothing to read and becomes 1, opaque: "ff8000"
      // gives red 1, green about 0.5, blue 0, alpha 1.
      return i + 2 <= hex.size() ? float(std::stoi(hex.substr(i, 2), nullptr, 16)) / 255.f : 1.f;
    };
    return {channel(0), channel(2), channel(4), channel(6)};
  }

  // The curve shapes the stretch from this key to the next one. Anything unusable falls back to
  // linear.
  KeyCurve ReadCurve(const json& key, const std::string& where) {
    KeyCurve curve;
    auto it = key.find("curve");
    if (it == key.end() || *it == "linear") return curve;
    if (*it == "stepped") {
      curve.type = CurveType::Stepped;
      return curve;
    }
    float p[4];
    // The size is tested before the elements are touched, since indexing past the end of a
    // constant JSON array is undefined.
    if (it->is_array() && it->size() == 4 && Finite((*it)[0], &p[0]) && Finite((*it)[1], &p[1]) &&
        Finite((*it)[2], &p[2]) && Finite((*it)[3], &p[3])) {
      curve.type = CurveType::Bezier;
      // The x values are held to 0..1 so that time never runs backwards along the curve, which
      // KeyCurve::Apply relies on. The y values are free, so a curve may overshoot its keys.
      curve.x1 = mathf::Clamp01(p[0]);
      curve.y1 = p[1];
      curve.x2 = mathf::Clamp01(p[2]);
      curve.y2 = p[3];
      return curve;
    }
    Problem(where + ": curve is not \"linear\", \"stepped\" or [x1, y1, x2, y2]");
    return curve;
  }

  // Gives a name's index, adding it if new. The list only grows, so indices handed out earlier
  // stay right.
  int Intern(const std::string& attachment) {
    int i = data_.FindAttachmentName(attachment);
    if (i >= 0) return i;
    data_.attachmentNames.push_back(attachment);
    return int(data_.attachmentNames.size()) - 1;
  }

 private:
  SkeletonData& data_;
  std::string file_;
};

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Reads the bones in file order. One that is left out shifts the index of those after it, so
// references are resolved by name and never by position in the file.
void ReadBones(const json& doc, SkeletonData& data, Reader& in) {
  auto it = doc.find("bones");
  if (it == doc.end()) return;
  if (!it->is_array()) return in.Problem("'bones' is not a list");
  for (size_t i = 0; i < it->size(); ++i) {
    const json& b = (*it)[i];
    std::string where = "bone " + std::to_string(i);
    if (!b.is_object()) {
      in.Problem(where + " is not an object");
      continue;
    }
    BoneData bone;
    bone.name = in.Text(b, "name", where);
    // Names must be unique, since every later part finds a bone by name and would only reach the
    // first.
    if (bone.name.empty() || data.FindBone(bone.name) >= 0) {
      in.Problem(where + (bone.name.empty() ? " has no name" : " repeats the name " + bone.name));
      continue;
    }
    where = "bone " + Quoted(bone.name);
    if (std::string parent = in.Text(b, "parent", where); !parent.empty()) {
      // Only bones already read can be found, which rules out cycles and keeps parents before
      // children, as Skeleton::UpdateWorldTransform needs.
      bone.parent = data.FindBone(parent);
      if (bone.parent < 0)
        in.Problem(where + ": no earlier bone " + Quoted(parent) + ", made a root");
    }
    bone.x = in.Number(b, "x", 0, where);
    bone.y = in.Number(b, "y", 0, where);
    bone.rotation = in.Number(b, "rotation", 0, where);
    bone.scaleX = in.Number(b, "scaleX", 1, where);
    bone.scaleY = in.Number(b, "scaleY", 1, where);
    bone.length = in.Number(b, "length", 0, where);
    data.bones.push_back(std::move(bone));
  }
}

// Keeps the file's order, which is the drawing order.
void ReadSlots(const json& doc, SkeletonData& data, Reader& in) {
  auto it = doc.find("slots");
  if (it == doc.end()) return;
  if (!it->is_array()) return in.Problem("'slots' is not a list");
  for (size_t i = 0; i < it->size(); ++i) {
    const json& s = (*it)[i];
    std::string where = "slot " + std::to_string(i);
    if (!s.is_object()) {
      in.Problem(where + " is not an object");
      continue;
    }
    SlotData slot;
    slot.name = in.Text(s, "name", where);
    if (slot.name.empty() || data.FindSlot(slot.name) >= 0) {
      in.Problem(where + (slot.name.empty() ? " has no name" : " repeats the name " + slot.name));
      continue;
    }
    where = "slot " + Quoted(slot.name);
    std::string bone = in.Text(s, "bone", where);
    // A slot without a "bone" fails here too: the empty name matches nothing, because nameless
    // bones were refused.
    slot.bone = data.FindBone(bone);
    if (slot.bone < 0) {
      in.Problem(where + ": no bone " + Quoted(bone) + ", slot left out");
      continue;
    }
    // The skins are not read yet, so the name is only noted; ReadDocument checks later that some
    // skin has it.
    if (std::string a = in.Text(s, "attachment", where); !a.empty()) slot.attachment = in.Intern(a);
    slot.color = in.ReadColor(s, "color", where);
    data.slots.push_back(std::move(slot));
  }
}

// The sprite's box mapped through the attachment's placement into bone space.
void PlaceCorners(Attachment& a, float pixels_per_unit) {
  Bounds box = a.sprite->localBounds();
  // Multiplying by the pixels per unit takes the box from world units to skeleton units.
  float l = box.min().x * pixels_per_unit, b = box.min().y * pixels_per_unit;
  float r = box.max().x * pixels_per_unit, t = box.max().y * pixels_per_unit;
  float rad = a.rotation * mathf::kDeg2Rad, cos = std::cos(rad), sin = std::sin(rad);
  Vec2 local[4] = {{l, b}, {r, b}, {r, t}, {l, t}};
  for (int i = 0; i < 4; ++i) {
    // Scale, then rotation, then offset. With rotation 90 and x = 5, the corner (10, 0) ends up at
    // (5, 10).
    float x = local[i].x * a.scaleX, y = local[i].y * a.scaleY;
    a.corners[i] = {cos * x - sin * y + a.x, sin * x + cos * y + a.y};
  }
}

// Adds one skin. The slots must be complete by now, because the skin gets one list for each of
// them.
void ReadSkin(const std::string& skin_name, const json& body, SkeletonData& data, Reader& in) {
  // The default skin already stands at the front and is filled in place. The reference stays valid
  // because nothing below adds another skin.
  Skin& skin = skin_name == "default" ? data.skins.front() : data.skins.emplace_back();
  skin.name = skin_name;
  skin.slots.resize(data.slots.size());
  std::string where = "skin " + Quoted(skin_name);
  if (!body.is_object()) return in.Problem(where + " is not an object");
  for (auto& [slot_name, attachments] : body.items()) {
    int slot = data.FindSlot(slot_name);
    // Both cases share one warning and leave out everything listed under the slot.
    if (slot < 0 || !attachments.is_object()) {
      in.Problem(where + ": no slot " + Quoted(slot_name) + " or not an object, left out");
      continue;
    }
    for (auto& [name, a] : attachments.items()) {
      std::string at = where + " attachment " + Quoted(slot_name + "/" + name);
      if (!a.is_object()) {
        in.Problem(at + " is not an object");
        continue;
      }
      std::string path = in.Text(a, "sprite", at);
      if (path.empty()) {
        in.Problem(at + " names no sprite, left out");
        continue;
      }
      Attachment attachment;
      attachment.name = name;
      // Skins that use the same name share its index, which is how Skeleton::SetSkin swaps one
      // skin's picture for another's.
      attachment.nameIndex = in.Intern(name);
      attachment.x = in.Number(a, "x", 0, at);
      attachment.y = in.Number(a, "y", 0, at);
      attachment.rotation = in.Number(a, "rotation", 0, at);
      attachment.scaleX = in.Number(a, "scaleX", 1, at);
      attachment.scaleY = in.Number(a, "scaleY", 1, at);
      // Loaded at the skeleton's own pixels per unit, the same figure PlaceCorners uses to convert
      // back.
      attachment.sprite = Sprites::Load(path, {data.pixelsPerUnit});
      if (attachment.sprite->isPlaceholder())
        in.Problem(at + ": sprite " + path + " cannot be loaded, drawn as the placeholder");
      // Needs the sprite and the whole placement, so it comes after all of them have been read.
      PlaceCorners(attachment, data.pixelsPerUnit);
      skin.slots[size_t(slot)].push_back(std::move(attachment));
    }
  }
}

// Puts the default skin first even if the file has none, because Skeleton::GetAttachment falls
// back to the front one.
void ReadSkins(const json& doc, SkeletonData& data, Reader& in) {
  data.skins.emplace_back().name = "default";
  data.skins.front().slots.resize(data.slots.size());
  auto it = doc.find("skins");
  if (it == doc.end()) return;
  if (!it->is_object()) return in.Problem("'skins' is not an object");
  // Read ahead of the loop, which then skips it, so it is not added a second time.
  if (auto d = it->find("default"); d != it->end()) ReadSkin("default", *d, data, in);
  for (auto& [name, body] : it->items())
    if (name != "default") ReadSkin(name, body, data, in);
}

// One skin is enough: a name may exist in a single skin and show nothing under the others.
bool HasAttachment(const SkeletonData& data, int slot, int name) {
  return std::any_of(data.skins.begin(), data.skins.end(),
                     [&](const Skin& s) { return s.Find(slot, name) != nullptr; });
}

// The keys of one timeline, each read by `read` (false leaves the key out), then by time.
template <class Key, class Read>
std::vector<Key> ReadKeys(const json& list, const std::string& where, Reader& in, Read read) {
  std::vector<Key> keys;
  if (!list.is_array()) {
    in.Problem(where + " is not a list of keys");
    return keys;
  }
  // A bad key costs only itself; the rest of the timeline is still read.
  for (size_t i = 0; i < list.size(); ++i) {
    const json& k = list[i];
    std::string at = where + " key " + std::to_string(i);
    if (!k.is_object() || !k.contains("time")) {
      in.Problem(at + " is not an object with a time");
      continue;
    }
    Key key;
    // The fallback of -1 sends a time that is not a number into the same rejection as a negative
    // one.
    key.time = in.Number(k, "time", -1, at);
    if (key.time < 0) {
      in.Problem(at + " has no usable time, left out");
      continue;
    }
    if (read(k, key, at)) keys.push_back(std::move(key));
  }
  auto by_time = [](const Key& a, const Key& b) { return a.time < b.time; };
  // Sampling searches by halves and LastTime takes the last key, so both need time order. The
  // stable sort keeps file order among equal times, where the later key wins: two keys at the same
  // time make a jump.
  if (!std::is_sorted(keys.begin(), keys.end(), by_time)) {
    in.Problem(where + ": keys out of time order, sorted");
    std::stable_sort(keys.begin(), keys.end(), by_time);
  }
  return keys;
}

template <class Key>
float LastTime(const std::vector<Key>& keys) {
  // Relies on the keys being sorted; an empty timeline does not lengthen the animation.
  return keys.empty() ? 0.f : keys.back().time;
}

void ReadBoneTimelines(const json& body, Animation& anim, const SkeletonData& data, Reader& in,
                       const std::string& where) {
  if (!body.is_object()) return in.Problem(where + ": 'bones' is not an object");
  for (auto& [bone_name, lines] : body.items()) {
    std::string at = where + " bone " + Quoted(bone_name);
    int bone = data.FindBone(bone_name);
    // Only this bone's timelines are lost; the rest of the animation is still read.
    if (bone < 0 || !lines.is_object()) {
      in.Problem(at + ": no such bone or not an object, left out");
      continue;
    }
    BoneTimeline t;
    t.bone = bone;
    for (auto& [kind, keys] : lines.items()) {
      std::string kat = at + " " + kind;
      // Reads the x and y timelines. The fallback is the value that leaves the setup pose as it
      // is, 0 for an offset and 1 for a factor, so a key may give just one axis.
      auto vec2 = [&](float fallback) {
        return ReadKeys<Vec2Key>(keys, kat, in, [&](const json& k, Vec2Key& key, auto& w) {
          key.value = {in.Number(k, "x", fallback, w), in.Number(k, "y", fallback, w)};
          key.curve = in.ReadCurve(k, w);
          return true;
        });
      };
      if (kind == "rotate") {
        t.rotate = ReadKeys<FloatKey>(keys, kat, in, [&](const json& k, FloatKey& key, auto& w) {
          // An angle added to the setup rotation, so 0 means the setup pose.
          key.value = in.Number(k, "angle", 0, w);
          key.curve = in.ReadCurve(k, w);
          return true;
        });
      } else if (kind == "translate") {
        t.translate = vec2(0);
      } else if (kind == "scale") {
        t.scale = vec2(1);
      } else {
        in.Problem(at + ": no timeline kind " + Quoted(kind));
      }
    }
    // The duration grows to the latest key seen: if rotation ends at 0.8 and translation at 1.2,
    // it is at least 1.2.
    anim.duration =
        std::max({anim.duration, LastTime(t.rotate), LastTime(t.translate), LastTime(t.scale)});
    anim.bones.push_back(std::move(t));
  }
}

// Takes the data as changeable, unlike the bone timelines, because a key may bring in an
// attachment name not seen before.
void ReadSlotTimelines(const json& body, Animation& anim, SkeletonData& data, Reader& in,
                       const std::string& where) {
  if (!body.is_object()) return in.Problem(where + ": 'slots' is not an object");
  for (auto& [slot_name, lines] : body.items()) {
    std::string at = where + " slot " + Quoted(slot_name);
    int slot = data.FindSlot(slot_name);
    if (slot < 0 || !lines.is_object()) {
      in.Problem(at + ": no such slot or not an object, left out");
      continue;
    }
    SlotTimeline t;
    t.slot = slot;
    for (auto& [kind, keys] : lines.items()) {
      std::string kat = at + " " + kind;
      if (kind == "attachment") {
        t.attachment =
            ReadKeys<AttachmentKey>(keys, kat, in, [&](const json& k, AttachmentKey& key, auto& w) {
              std::string name = in.Text(k, "name", w);
              // A key without a name is kept without a warning, with the key's default attachment.
              if (name.empty()) return true;
              key.attachment = in.Intern(name);
              // The key stays despite the warning, since the lookup at play time gives null for
              // such a name and the slot goes empty.
              if (!HasAttachment(data, slot, key.attachment))
                in.Problem(w + ": no attachment " + Quoted(name) + " for the slot, shows nothing");
              return true;
            });
      } else if (kind == "color") {
        t.color = ReadKeys<ColorKey>(keys, kat, in, [&](const json& k, ColorKey& key, auto& w) {
          // A key without a colour reads as white, not as the slot's setup colour.
          key.value = in.ReadColor(k, "color", w);
          key.curve = in.ReadCurve(k, w);
          return true;
        });
      } else {
        in.Problem(at + ": no timeline kind " + Quoted(kind));
      }
    }
    // Attachment keys count as well, so a swap on the last key still falls inside the animation.
    anim.duration = std::max({anim.duration, LastTime(t.attachment), LastTime(t.color)});
    anim.slots.push_back(std::move(t));
  }
}

// Each animation is read on its own, and its duration is worked out from its keys as they come in.
void ReadAnimations(const json& doc, SkeletonData& data, Reader& in) {
  auto it = doc.find("animations");
  if (it == doc.end()) return;
  if (!it->is_object()) return in.Problem("'animations' is not an object");
  for (auto& [name, body] : it->items()) {
    std::string where = "animation " + Quoted(name);
    if (!body.is_object()) {
      in.Problem(where + " is not an object");
      continue;
    }
    Animation anim;
    anim.name = name;
    if (auto b = body.find("bones"); b != body.end()) ReadBoneTimelines(*b, anim, data, in, where);
    if (auto s = body.find("slots"); s != body.end()) ReadSlotTimelines(*s, anim, data, in, where);
    if (auto e = body.find("events"); e != body.end()) {
      anim.events =
          ReadKeys<EventKey>(*e, where + " events", in, [&](const json& k, EventKey& key, auto& w) {
            key.data.name = in.Text(k, "name", w);
            // The clamp keeps the value inside the range of int, where the conversion is defined.
            // Fractions are cut off: 2.9 becomes 2.
            key.data.intValue = int(std::clamp(in.Number(k, "int", 0, w), -2e9f, 2e9f));
            key.data.floatValue = in.Number(k, "float", 0, w);
            key.data.stringValue = in.Text(k, "string", w);
            if (key.data.name.empty()) in.Problem(w + " has no name");
            // Returning false leaves a nameless event out.
            return !key.data.name.empty();
          });
      anim.duration = std::max(anim.duration, LastTime(anim.events));
    }
    // A written duration can only lengthen the animation: with the last key at 1.2, a duration of
    // 2 holds the final pose until 2, while 0.5 changes nothing.
    anim.duration = std::max(anim.duration, in.Number(body, "duration", 0, where));
    data.animations.push_back(std::move(anim));
  }
}

void ReadDocument(const json& doc, SkeletonData& data, Reader& in) {
  if (auto s = doc.find("skeleton"); s != doc.end() && s->is_object()) {
    if (std::string name = in.Text(*s, "name", "skeleton"); !name.empty()) data.name = name;
    // Read before the skins, which use it to load sprites and place their corners.
    float ppu = in.Number(*s, "pixelsPerUnit", 100, "skeleton");
    // Sizes are converted by this number, so zero or less is refused and the default kept.
    if (ppu > 0) {
      data.pixelsPerUnit = ppu;
    } else {
      in.Problem("pixelsPerUnit must be above 0");
    }
  }
  ReadBones(doc, data, in);
  ReadSlots(doc, data, in);
  ReadSkins(doc, data, in);
  // Checked only now because the skins had to be read first. The slot keeps its name index, and
  // looking it up simply finds nothing.
  for (size_t i = 0; i < data.slots.size(); ++i) {
    int a = data.slots[i].attachment;
    if (a >= 0 && !HasAttachment(data, int(i), a))
      in.Problem("slot " + Quoted(data.slots[i].name) + ": no attachment " +
                 Quoted(data.attachmentNames[size_t(a)]) + " in any skin, shows nothing");
  }
  // Comes last: timelines need the bone and slot indices, and attachment keys are checked against
  // the skins.
  ReadAnimations(doc, data, in);
}

// A skeleton of no bones, with its (empty) default skin.
std::shared_ptr<SkeletonData> EmptySkeleton(std::string_view name) {
  auto data = std::make_shared<SkeletonData>();
  data->name = std::string(name);
  // Even an empty skeleton has its default skin, so the first skin can be counted on.
  data->skins.emplace_back().name = "default";
  return data;
}

}  // namespace

std::shared_ptr<const SkeletonData> ParseSkeletonData(std::string_view json_text,
                                                      std::string_view name) {
  // The last argument turns exceptions off; a syntax error gives a discarded value, tested next.
  json doc = json::parse(json_text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    log::Error("skeleton " + std::string(name) + ": not a JSON object, nothing loaded");
    return EmptySkeleton(name);
  }
  auto data = EmptySkeleton(name);
  // ReadSkins adds the default skin itself, so the one from EmptySkeleton would be a duplicate.
  data->skins.clear();
  Reader in(*data, name);
  // If something throws midway, the error is logged and whatever was read up to then is returned.
  try {
    ReadDocument(doc, *data, in);
  } catch (const std::exception& e) {
    log::Exception("skeleton " + std::string(name), e);
  }
  // Reading may have stopped before the skins, so the default skin is put back.
  if (data->skins.empty()) data->skins.emplace_back().name = "default";
  return data;
}

std::shared_ptr<const SkeletonData> LoadSkeletonData(std::string_view path) {
  std::string full(path);
  // An empty path also goes under the assets folder, so front() is never called on an empty
  // string.
  if (full.empty() || full.front() != '/') full = Paths::assetsPath() + "/" + full;
  // The file name without folder or extension: "characters/hero.json" gives "hero". A name inside
  // the file replaces it.
  std::string name = std::filesystem::path(path).stem().string();
  auto text = Files::Read(full, ReadLimits::kSkeleton);
  if (!text) {
    log::Error("cannot read the skeleton file " + std::string(path));
    return EmptySkeleton(name);
  }
  return ParseSkeletonData(*text, name);
}

}  // namespace eng
