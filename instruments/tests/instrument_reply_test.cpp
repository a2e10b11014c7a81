// Decoding the status part of the instruments' answers, and the bounded delay.

#include "instruments/instrument_reply.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace instruments {
namespace {

TEST(DecodeInstrumentReply, StatusAndMessageByModel) {
  struct Case {
    int model;
    std::string answer;
    int status;
    bool assigned;
    std::string message;  // "=" leaves the buffer as it was
  };
  const Case cases[] = {
      {4, "OK00", 1, true, "OK"},
      {4, "OK01,123", 0, true, "Need White Carribration."},
      {4, "ER05", -1, true, "A/D Comvert Error."},
      {4, "OK07", 0, true, "="},   // a remark without a text
      {4, "", 0, false, "="},      // CM-512m3: an empty answer writes nothing
      {4, "XY00", 0, false, "="},  // neither OK nor ER
      {4, "OK", 0, false, "="},    // no code digits: not a status
      {4, "OKa1", 0, false, "="},
      {26, "ER99", -1, true, "="},
      {26, "OK09", 0, true, "Low Xe Lump Intensity and Voltage."},
      {26, "ER27", -1, true, "Illegal Bettery Charge Cirquite."},
      {25, "", -1, true, "Can't connect to CM-3600d"},
      {25, "OK06", 0, true, "Spectral Reflectance Factor is over 200%."},
      {25, "ER28", -1, true, "Not Ready."},
      {45, "0", 1, true, "000:Task Completed Normary."},
      {45, "1", 0, true, "001:Task Completed Normary but some warning."},
      {45, "100", -1, true, "100:Connection Faild."},
      {45, "999", -1, true, "="},
      {45, "", -1, true, "="},
      {0, "OK00", 0, false, "="},  // a model without a table
  };
  for (const Case& c : cases) {
    char message[kReplyMessageSize];
    std::strcpy(message, "before");
    bool assigned = !c.assigned;
    EXPECT_EQ(DecodeInstrumentReply(c.model, c.answer, message, sizeof message, &assigned), c.status)
        << c.model << " " << c.answer;
    EXPECT_EQ(assigned, c.assigned) << c.model << " " << c.answer;
    EXPECT_EQ(std::string(message), c.message == "=" ? "before" : c.message) << c.model << " " << c.answer;
  }
}

TEST(DecodeInstrumentReply, MessageIsCutToTheBuffer) {
  char small[6];
  EXPECT_EQ(DecodeInstrumentReply(4, "OK01", small, sizeof small), 0);
  EXPECT_EQ(std::string(small), "Need ");
}

TEST(WaitMilliseconds, ReturnsAfterTheDelayOrAtAStop) {
  EXPECT_TRUE(WaitMilliseconds(0));
  std::stop_source stop;
  stop.request_stop();
  EXPECT_FALSE(WaitMilliseconds(60000, stop.get_token()));  // would hang for a minute otherwise
}

}  // namespace
}  // namespace instruments
