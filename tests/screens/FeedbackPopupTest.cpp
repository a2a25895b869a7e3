/*
 * Checks the feedback form's rule as a table of inputs, then the live view. There Initialize takes
 * the ok and cancel actions, fills the address from the stored preferences and takes over the
 * cancel button; SendFeedback applies the rule before it logs or runs the ok action.
 */
#include "ScreensFixture.h"
#include "platform/scene/InputField.h"
#include "screens/FeedbackPopup.h"

using namespace screens_test;

TEST(FeedbackPopup, FormNeedsAMessageAndAnAddressWithSomethingBeforeItsFirstAt) {
  struct Case {
    std::string email, message;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"oyuncu@ornek.com", "merhaba", true},
      {"a@", "merhaba", true},
      {"a@b@c", "merhaba", true},
      {"@ornek.com", "merhaba", false},
      {"@a@b", "merhaba", false},  // a later "@" does not rescue a leading one
      {"oyuncu", "merhaba", false},
      {"", "merhaba", false},
      {"oyuncu@ornek.com", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.email + "' / '" + c.message + "'");
    EXPECT_EQ(FeedbackPopup::IsValid(c.email, c.message), c.accepted);
  }
}

namespace {
class FeedbackPopupTest : public ScreensFixture {};
}  // namespace

TEST_F(FeedbackPopupTest, SendRunsTheOkActionOnlyForAValidFormAndCancelIsRebound) {
  SignIn(100, 1);
  // Stored before Initialize, which copies it into the address field; its leading "@" keeps the
  // form invalid even once a message is typed.
  PlayerPrefs::SetString("email", "@ornek.com");
  GameObject* view = Object("Feedback");
  auto* form = view->AddComponent<FeedbackPopup>();
  form->feedbackEmail = TextOn("Email", view);
  form->feedbackMessage = GameObject::Create("Message", view)->AddComponent<InputField>();
  form->cancelButton = ButtonOn("Cancel", view);
  int oldCancels = 0, oks = 0, cancels = 0;
  // Added before Initialize, so a zero count at the end proves that earlier listeners were
  // dropped, not just joined by the new one.
  form->cancelButton->onClick.AddListener([&] { ++oldCancels; });
  form->Initialize([&] { ++oks; }, [&] { ++cancels; });
  EXPECT_EQ(form->feedbackEmail->text, "@ornek.com");
  form->feedbackMessage->SetText("Oyun donuyor");
  form->SendFeedback();
  EXPECT_EQ(oks, 0);
  EXPECT_FALSE(Logged("Mesaj : "));

  form->feedbackEmail->text = "x@ornek.com";
  form->SendFeedback();
  EXPECT_EQ(oks, 1);
  EXPECT_TRUE(Logged("Mesaj : Oyun donuyor"));
  form->cancelButton->Click();
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(oldCancels, 0);
}
