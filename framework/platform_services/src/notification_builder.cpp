/*
 * Turns a notification record and a list of translated texts into a scheduled notification.
 * FromTextTable collects the texts from a CSV table with a row per key and a column per language.
 * Start queues Build after a delay, and Build picks a language, works out the time and submits the
 * record. A repeating record with a fixed id is built once, which a stored preference remembers.
 */
#include "framework/platform_services/notification_builder.h"

#include <algorithm>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "framework/core/delayed_call_handler.h"
#include "framework/localization/csv_reader.h"
#include "framework/localization/languages.h"

namespace Tesk {

namespace {
constexpr std::string_view kTablePath = "/text/FrameworkTexts.csv";
}

std::vector<NotificationBuilder::LocalizedNotify> NotificationBuilder::FromTextTable(
    std::string_view title_key, std::string_view message_key) {
  std::vector<LocalizedNotify> out;
  const std::string path = eng::Paths::assetsPath() + std::string(kTablePath);
  std::string error;
  std::optional<std::string> data = eng::Files::Read(path, eng::ReadLimits::kTextTable, &error);
  if (!data) {
    eng::log::Error("NotificationBuilder: the text table " + path + " could not be read: " + error);
    return out;
  }
  const std::vector<Localization::CsvRow> rows = Localization::CSVReader::Read(*data);
  const Localization::CsvRow* title = nullptr;
  const Localization::CsvRow* message = nullptr;
  for (const Localization::CsvRow& row : rows) {
    auto key = row.find("Keys");
    if (key == row.end()) continue;
    const std::string name = Localization::CSVReader::ToText(key->second);
    // With duplicate keys the last row wins. The pointers stay valid because rows is not changed
    // afterwards.
    if (name == title_key) title = &row;
    if (name == message_key) message = &row;
  }
  // No log line here when a key is missing; Build reports the empty list.
  if (!title || !message) return out;
  for (const auto& [column, cell] : *title) {
    std::optional<Languages::Language> lang = Languages::ParseLanguageName(column);
    auto body = message->find(column);
    // Skips columns whose heading is not a language name, and languages the message row lacks.
    if (!lang || body == message->end()) continue;
    LocalizedNotify entry{*lang, Localization::CSVReader::ToText(cell),
                          Localization::CSVReader::ToText(body->second)};
    if (!entry.title.empty() && !entry.message.empty()) out.push_back(std::move(entry));
  }
  // English first, so that it is the entry taken when the device language has none.
  std::stable_partition(out.begin(), out.end(), [](const LocalizedNotify& e) {
    return e.lang == Languages::Language::English;
  });
  return out;
}

void NotificationBuilder::Start() {
  if (!awakeBuild) return;
  if (!NativeNotifications::isSupported()) return;
  // Outlives the scene: the copies go with the call, not this component.
  DelayedCallHandler::DelayedCallScaled(
      Action([record = info, texts = localizedText] { Build(record, texts); }), build_delay_seconds,
      true);
}

// The record is a copy, so the id, time and texts set here do not reach the caller's own.
bool NotificationBuilder::Build(NativeNotifications::Builder record,
                                const std::vector<LocalizedNotify>& texts) {
  std::string key;
  // A one-off record leaves the key empty, so it is neither checked nor remembered and is built on
  // every call.
  if (record.repeatRate != 0) {
    if (record.id == -1) record.id = NativeNotifications::RandomId();
    key = std::string(build_key_prefix) + std::to_string(record.id);
    if (eng::Prefs::HasKey(key)) return false;
  }
  // The device language comes first, then English, then the first entry. With German and English
  // texts, a French device gets English; with German alone it gets German.
  const LocalizedNotify* pick = nullptr;
  const Languages::Language device = Languages::GetSystemLanguage();
  for (const LocalizedNotify& t : texts)
    if (!pick && t.lang == device) pick = &t;
  for (const LocalizedNotify& t : texts)
    if (!pick && t.lang == Languages::Language::English) pick = &t;
  if (!pick && !texts.empty()) pick = &texts.front();
  if (!pick) {
    eng::log::Error("NotificationBuilder: localized text for not found.");
    return false;
  }
  const eng::DateTime today = eng::Clock::LocalNow();
  // One day in ticks of 100 ns is added to today's midnight, which carries over month and year
  // ends.
  eng::DateTime midnight = eng::Clock::FromTicks(
      eng::Clock::ToTicks(today.year, today.month, today.day, 0, 0, 0) + 864000000000LL);
  // On entry the field holds minutes after the coming midnight, so it is saved before TargetTime
  // is called. A value of 600 adds 36,000,000 ms, which is 10:00 tomorrow.
  const int64_t minutes = record.targetTime;
  record.TargetTime(midnight);
  record.targetTime += minutes * 60000;
  record.title = pick->title;
  record.message = pick->message;
  if (!record.Build()) return false;
  // Stored only after the record was accepted, so a failed attempt can be repeated.
  if (!key.empty()) {
    eng::Prefs::SetString(key, "1");
    eng::Prefs::Save();
  }
  return true;
}

}  // namespace Tesk
