/*
 * Joins later starts to the running app through a mailbox under the persistent data path: one side
 * hands a link over, the other collects links in the Update phase and activates them.
 */
#include "LinkHandoff.h"

#include <memory>

#include "core/persistentlog/PistiLogger.h"
#include "platform/loop/MainLoop.h"
#include "platform/services/DeepLinkMailbox.h"
#include "platform/services/LocalDeepLink.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/Application.h"

namespace LinkHandoff {

bool HandToRunningApp(const std::string& link) {
  return DeepLinkMailbox::HandToRunning(Application::PersistentDataPath(), link);
}

void Listen(const std::string& startLink) {
  auto links = std::make_unique<LocalDeepLink>(startLink);
  LocalDeepLink* deepLink = links.get();
  PlatformServices::SetDeepLink(std::move(links));
  // Shared ownership: the handler's copy keeps the mailbox alive after Listen returns.
  auto mailbox = std::make_shared<DeepLinkMailbox>();
  // The deep-link service is already set by now, so a failure here costs just the links of later
  // starts.
  if (!mailbox->Open(Application::PersistentDataPath())) {
    PistiLogger::Log("Link mailbox cannot be opened; links of later starts are not taken.");
    return;
  }
  // The deep-link service outlives the loop (PlatformServices::Reset comes after it).
  MainLoop::Instance().AddPhaseHandler(MainLoop::Phase::Update, [mailbox, deepLink](float) {
    for (const std::string& link : mailbox->Receive()) deepLink->Activate(link);
  });
}

}  // namespace LinkHandoff
