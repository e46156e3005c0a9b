// Finds where the device is by asking the IP geolocation service, retrying a few times, and
// hands over to the weather controller once an answer has arrived.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/shell/live_instance.h"

class LocationManager : public eng::Component {
 public:
  // The latitude and longitude as the weather request writes them; empty until known.
  struct LocationData {
    std::string lat;
    std::string lon;
  };

  static LocationManager* Instance() { return LiveInstance<LocationManager>::Get(); }

  int MaxRetries = 5;  // retries after the first attempt
  int Attempts = 0;
  float attempt_delay = 2;  // seconds between attempts
  LocationData IpLocation;
  float last_attempt_time = 0;  // engine time in seconds of the last attempt
  bool Answered = false;        // a location answer has arrived

  LocationData GetLocation() const { return IpLocation; }
  // One more attempt, counted.
  void GetLocationData();
  // Reads the geolocation answer into IpLocation and logs the city; false, keeping
  // IpLocation, when it has no latitude and longitude.
  bool ParseLocation(const std::string& body);

  // Requests started so far, for the state dump.
  int requestsStarted() const { return requests_started_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  eng::Routine LocationRoutine();

  int requests_started_ = 0;
  LiveInstance<LocationManager> live_{this};
};
