// Which frames a socket's thread hands straight to a match's strand: well-formed throws only.
// Everything else must reach the lobby, which answers errors and serves the other opcodes.
#include <gtest/gtest.h>

#include "rpc/MessageRouter.h"

using Server::MessageRouter;

TEST(ThrowFrame, OnlyAWellFormedThrowGoesStraightToItsMatch) {
  const std::string longData(4097, 'x');
  struct Case {
    std::string frame;
    bool direct;
  };
  const Case cases[] = {
      {R"({"match_data_send":{"match_id":"m1","op_code":3,"data":"{\"thrown_card\":12}"}})", true},
      {R"({"match_data_send":{"match_id":"m1","op_code":3}})", true},
      // The opcode read as the lobby reads it (a decimal text counts).
      {R"({"match_data_send":{"match_id":"m1","op_code":"3"}})", true},
      // A leave, a quit or another opcode: the lobby decides (a waiting match is its own).
      {R"({"match_data_send":{"match_id":"m1","op_code":4,"data":"{}"}})", false},
      {R"({"match_data_send":{"match_id":"m1","op_code":5}})", false},
      // A cid or a second key: the lobby answers or refuses it.
      {R"({"match_data_send":{"match_id":"m1","op_code":3},"cid":"7"})", false},
      {R"({"match_data_send":{"match_id":"m1","op_code":3},"ping":{}})", false},
      // Broken frames get the lobby's error answer.
      {R"({"match_data_send":{"op_code":3}})", false},
      {R"({"match_data_send":{"match_id":7,"op_code":3}})", false},
      {R"({"match_data_send":"m1"})", false},
      {R"({"match_data_send":{"match_id":"m1","op_code":3,"data":")" + longData + R"("}})", false},
      {R"({"match_data_send":{"match_id":"m1","op_code":3)", false},
      {R"({"rpc":{"id":"match_data_send"}})", false},
  };
  for (const auto& c : cases) {
    const auto thrown = MessageRouter::ThrowOf(c.frame);
    EXPECT_EQ(thrown.has_value(), c.direct) << c.frame.substr(0, 120);
    if (thrown && c.direct) {
      EXPECT_EQ(thrown->matchId, "m1");
    }
  }
  const auto thrown = MessageRouter::ThrowOf(cases[0].frame);
  ASSERT_TRUE(thrown);
  EXPECT_EQ(thrown->data, R"({"thrown_card":12})");
}
