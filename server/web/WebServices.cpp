/*
 * Answers the plain web requests by path prefix. Admit sees the header first and decides whether
 * an upload may send a large body; Handle then gets the whole request and passes the rest of the
 * path to one private method per area. Uploads, social calls and purchases differ in how they
 * identify the caller: uploads must carry a game token, purchases may carry one, and social calls
 * use the separate tokens of the social accounts. Lasting state is reached through the shared
 * ServerCore, and the class itself keeps nothing between requests.
 */
#include "web/WebServices.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Protocol.h"
#include "ServerCore.h"
#include "core/Crypto.h"
#include "core/JsonFields.h"
#include "SocialNetworkMessages.h"
#include "StorageMessages.h"
#include "StorePayloads.h"
#include "economy/StoreCatalogue.h"
#include "web/PngImage.h"

namespace Server {

namespace http = boost::beast::http;
using nlohmann::json;

namespace {
std::string ContentType(const std::string& name) {
  auto ends = [&](const char* suffix) {
    const std::string s(suffix);
    // The size is tested first, because the subtraction would wrap around for a name shorter than
    // the suffix.
    return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
  };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".txt")) return "text/plain; charset=utf-8";
  if (ends(".png")) return "image/png";
  if (ends(".json")) return "application/json";
  return "application/octet-stream";
}

// Title and body are inserted as they are, without HTML escaping; the callers pass fixed text.
std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html><html lang=\"tr\"><head><meta charset=\"utf-8\"><title>" + title +
         "</title></head><body><h1>" + title + "</h1>" + body + "</body></html>\n";
}

}  // namespace

// Only a reference is kept, so the core must outlive this object.
WebServices::WebServices(ServerCore& core) : _core(core) {}

HttpResponse WebServices::Handle(const HttpRequest& request) {
  const std::string path(TargetPath(TargetOf(request)));
  // The number in each substr below is the length of its prefix ("/site/" has 6 characters), so
  // the two must change together.
  auto under = [&](const char* prefix) { return path.rfind(prefix, 0) == 0; };
  if (under("/site/")) return Site(request, path.substr(6));
  if (under("/pictures/")) return Picture(request, path.substr(10));
  if (under("/storage/")) return Storage(request, path.substr(9));
  if (under("/social/")) return Social(request, path.substr(8));
  if (under("/store/")) return Store(request, path.substr(7));
  return ErrorResponse(request, http::status::not_found, 5, "not found");
}

// Requests other than PUTs under /storage/ get the default admission. An upload that Uploader
// refuses carries its finished answer in `refusal`, and its body limit is not raised.
HttpAdmission WebServices::Admit(const HttpRequest& header) {
  HttpAdmission admission;
  if (header.method() != http::verb::put || TargetPath(TargetOf(header)).rfind("/storage/", 0) != 0) return admission;
  auto uploader = Uploader(header);
  if (auto* refusal = std::get_if<HttpResponse>(&uploader)) {
    admission.refusal = std::move(*refusal);
    return admission;
  }
  admission.bodyLimit = static_cast<std::uint64_t>(_core.config.maxUploadBytes);
  return admission;
}

// Admit and Storage both use this, so the early check and the final one follow the same rules. The
// string alternative holds the user id; the response alternative is ready to send. The scheme must
// match "Bearer " exactly, including case and the space.
std::variant<std::string, HttpResponse> WebServices::Uploader(const HttpRequest& request) {
  constexpr std::string_view kBearer = "Bearer ";
  const std::string_view authorization = HeaderOf(request, http::field::authorization);
  if (authorization.substr(0, kBearer.size()) != kBearer)
    return ErrorResponse(request, http::status::unauthorized, 16, "a bearer token is needed");
  auto userId = _core.tokens.Verify(std::string(authorization.substr(kBearer.size())), std::time(nullptr));
  if (!userId) return ErrorResponse(request, http::status::unauthorized, 16, "token invalid or expired");
  auto account = _core.accounts.Find(*userId);
  if (account && account->feedbackBan) return ErrorResponse(request, http::status::forbidden, 7, "uploads are banned");
  return *userId;
}

// An empty result means there is no such page, and Site answers it with not found.
std::string WebServices::BuiltInSiteFile(const std::string& name) const {
  // One word per line, taken from the configuration on each request.
  if (name == "bad.txt") {
    std::string text;
    for (const auto& word : _core.config.badWords) text += word + "\n";
    return text;
  }
  if (name == "friend.html")
    return Page("Zarvento", "<p>Arkadaşın seni Zarvento'da Pişti oynamaya çağırıyor. Oyunu aç ve masaya otur!</p>");
  if (name == "pp.html")
    return Page("Kullanım Koşulları",
                "<p>Zarvento sanal çiplerle oynanan bir oyundur; çiplerin gerçek para değeri yoktur.</p>");
  if (name == "privacy-policy.html")
    return Page("Gizlilik Politikası",
                "<p>Zarvento yalnızca oyunun çalışması için gereken bilgileri saklar ve kimseyle paylaşmaz.</p>");
  return {};
}

HttpResponse WebServices::Site(const HttpRequest& request, const std::string& name) {
  if (request.method() != http::verb::get && request.method() != http::verb::head)
    return ErrorResponse(request, http::status::method_not_allowed, 3, "use GET");
  // The name must pass before it is joined to the site directory, otherwise a path could lead out
  // of it.
  if (!Protocol::IsSafeStoragePath(name)) return ErrorResponse(request, http::status::not_found, 5, "not found");
  // A file in the site directory wins over the built-in page of the same name. When it cannot be
  // opened, the built-in page is the fallback.
  if (!_core.config.siteDir.empty()) {
    std::ifstream file(std::filesystem::path(_core.config.siteDir) / name, std::ios::binary);
    if (file) {
      std::stringstream content;
      content << file.rdbuf();
      return TextResponse(request, http::status::ok, content.str(), ContentType(name));
    }
  }
  std::string builtIn = BuiltInSiteFile(name);
  if (builtIn.empty()) return ErrorResponse(request, http::status::not_found, 5, "not found");
  return TextResponse(request, http::status::ok, std::move(builtIn), ContentType(name));
}

// Expects an id followed by exactly kSocialPicturePath. No account is looked up: any acceptable id
// gets a picture, and the same id gets the same one each time.
HttpResponse WebServices::Picture(const HttpRequest& request, const std::string& path) {
  const auto slash = path.find('/');
  const std::string id = path.substr(0, slash);
  // The order matters: with no slash, path.substr(slash) would throw, so npos is tested before it.
  // The 64-byte bound comes before any drawing work.
  if (id.empty() || id.size() > 64 || slash == std::string::npos || path.substr(slash) != Wire::kSocialPicturePath ||
      !Protocol::IsSafeStoragePath(id))
    return ErrorResponse(request, http::status::not_found, 5, "not found");
  // The query only chooses between two sizes, so a caller cannot ask for an arbitrarily large
  // picture. A missing or unknown value gives 50.
  const int size =
      QueryParameters(TargetQuery(TargetOf(request)))[Wire::kSocialPictureSize] == Wire::kSocialPictureLarge ? 200 : 50;
  return TextResponse(request, http::status::ok, PngImage::Avatar(id, size).Encode(), "image/png");
}

HttpResponse WebServices::Storage(const HttpRequest& request, const std::string& path) {
  if (request.method() != http::verb::put) return ErrorResponse(request, http::status::method_not_allowed, 3, "use PUT");
  // Admit does not pass the user on, so the token is verified again here, and a ban set in the
  // meantime also counts.
  auto uploader = Uploader(request);
  if (auto* refusal = std::get_if<HttpResponse>(&uploader)) return std::move(*refusal);
  const std::string* userId = std::get_if<std::string>(&uploader);
  // The first slash ends the bucket and later ones belong to the object: "a/b/c.png" is object
  // "b/c.png" in bucket "a". Without a slash the object is empty and the request is refused below.
  const auto slash = path.find('/');
  const std::string bucket = path.substr(0, slash);
  const std::string object = slash == std::string::npos ? std::string() : path.substr(slash + 1);
  // The raw path is checked: an encoded "%2e%2e" stays harmless text that fails the check.
  if (bucket.empty() || object.empty() || !Protocol::IsSafeStoragePath(bucket) || !Protocol::IsSafeStoragePath(object))
    return ErrorResponse(request, http::status::bad_request, 3, "unsafe storage path");
  // Checks the size of the body that actually arrived, in addition to the limit Admit announced.
  if (request.body().size() > static_cast<std::size_t>(_core.config.maxUploadBytes))
    return ErrorResponse(request, http::status::payload_too_large, 3, "too large");
  {
    // The lock is held over both the write and Changes(), so the count read belongs to this
    // statement and not to another thread's. On a conflict only content and time are replaced;
    // user_id stays as first stored.
    auto lock = _core.db.Lock();
    _core.db
        .Prepare(
            "INSERT INTO storage_objects (bucket, path, user_id, content, time) VALUES (?, ?, ?, ?, ?) "
            "ON CONFLICT(bucket, path) DO UPDATE SET content = excluded.content, time = excluded.time "
            "WHERE storage_objects.user_id = excluded.user_id")
        .Bind(1, bucket)
        .Bind(2, object)
        .Bind(3, *userId)
        .BindBlob(4, request.body())
        .Bind(5, static_cast<std::int64_t>(std::time(nullptr)))
        .Run();
    // An object belongs to its first writer: another player's write changes no row.
    if (_core.db.Changes() == 0)
      return ErrorResponse(request, http::status::forbidden, 7, "this object belongs to another player");
  }
  return TextResponse(request, http::status::ok, JsonFields::Dump(Wire::StoredObject{bucket, object}.Write()),
                      "application/json");
}

// Parameters come from three places in rising order of care: the query first, then string fields
// of a JSON body, which replace query values of the same name. Fields of other types are skipped,
// and a body that does not parse as an object leaves the query values alone.
HttpResponse WebServices::Social(const HttpRequest& request, const std::string& path) {
  auto parameters = QueryParameters(TargetQuery(TargetOf(request)));
  if (auto body = JsonFields::ParseObject(request.body()))
    for (const auto& [key, value] : body->items())
      if (value.is_string()) parameters[key] = value.get<std::string>();
  constexpr std::string_view kBearer = "Bearer ";
  const std::string_view authorization = HeaderOf(request, http::field::authorization);
  // The header is only a fallback, used when neither query nor body gave an access token.
  if (parameters[Wire::kSocialAccessToken].empty() && authorization.substr(0, kBearer.size()) == kBearer)
    parameters[Wire::kSocialAccessToken] = std::string(authorization.substr(kBearer.size()));
  const std::int64_t now = std::time(nullptr);

  // Signing in comes before the token check, because it is how a caller gets a token.
  if (path == Wire::kSocialSignInPath) {
    const std::string name =
        parameters[Wire::SocialSignIn::kName].empty() ? "Zarvento Oyuncusu" : parameters[Wire::SocialSignIn::kName];
    const std::string email = parameters[Wire::SocialSignIn::kEmail];
    // The name has a default and cannot be empty here, so only its length is tested. Both limits
    // count bytes, so accented letters use up more than one.
    if (email.empty() || email.size() > 128 || name.size() > 64)
      return ErrorResponse(request, http::status::bad_request, 3, "\"email\" is needed (and a short \"name\")");
    auto [account, token] = _core.socialAccounts.SignIn(name, email, now, _core.config.tokenTtlSeconds);
    return TextResponse(request, http::status::ok,
                        JsonFields::Dump(Wire::SocialSignInAnswer{token, account.socialId, account.name,
                                                                  account.firstName, account.email,
                                                                  _core.config.tokenTtlSeconds}
                                             .Write()),
                        "application/json");
  }
  // Everything below needs a valid social token, so an unknown path without one answers
  // unauthorized, not not found.
  auto account = _core.socialAccounts.Verify(parameters[Wire::kSocialAccessToken], now);
  if (!account) return ErrorResponse(request, http::status::unauthorized, 16, "access token invalid");
  if (path == Wire::kSocialProfilePath)
    return TextResponse(request, http::status::ok,
                        JsonFields::Dump(
                            Wire::SocialProfile{account->socialId, account->name, account->firstName, account->email}
                                .Write()),
                        "application/json");
  if (path == Wire::kSocialFriendsPath) {
    const std::string other = parameters[Wire::SocialFriendRequest::kId];
    // Both a missing account and the caller's own id are refused before the friendship is stored.
    if (other.empty() || other == account->socialId || !_core.socialAccounts.Find(other))
      return ErrorResponse(request, http::status::bad_request, 3, "\"id\" must name another social account");
    _core.socialAccounts.AddFriend(account->socialId, other);
    return TextResponse(request, http::status::ok, "{}", "application/json");
  }
  return ErrorResponse(request, http::status::not_found, 5, "not found");
}

// The product list and the store page need no sign-in. A purchase must be a POST; with another
// method it falls through to not found.
HttpResponse WebServices::Store(const HttpRequest& request, const std::string& path) {
  if (path == Wire::kStoreProductsPath) {
    Wire::StoreProductList list;
    for (const auto& product : StoreCatalogue::Products())
      list.products.push_back({product.id, product.price, StoreCatalogue::kCurrency});
    return TextResponse(request, http::status::ok, JsonFields::Dump(list.Write()), "application/json");
  }
  if (path == Wire::kStorePurchasePath && request.method() == http::verb::post) {
    auto body = JsonFields::ParseObject(request.body());
    const std::string product =
        body ? JsonFields::String(*body, Wire::StorePurchaseRequest::kProductId).value_or("") : "";
    // An unreadable body or a missing product id becomes an empty string and goes through the same
    // lookup. Nothing is recorded for a product outside the catalogue.
    if (!StoreCatalogue::Find(product)) return ErrorResponse(request, http::status::bad_request, 3, "unknown product");
    // The buyer is the signed-in player when the store is told the session; only that account
    // can then claim the purchase.
    std::string buyer;
    constexpr std::string_view kBearer = "Bearer ";
    const std::string_view authorization = HeaderOf(request, http::field::authorization);
    if (authorization.substr(0, kBearer.size()) == kBearer) {
      auto userId = _core.tokens.Verify(std::string(authorization.substr(kBearer.size())), std::time(nullptr));
      // A bad token is refused and not treated as no token, so a player whose session has expired
      // does not make a purchase without a buyer.
      if (!userId) return ErrorResponse(request, http::status::unauthorized, 16, "token invalid or expired");
      buyer = *userId;
    }
    // One time value serves both the stored purchase and the receipt, so the two agree.
    const std::int64_t now = std::time(nullptr);
    const std::string token = _core.router.Purchases().RecordPurchase(product, buyer, now);
    // Serialised once: the signature covers exactly these bytes and the same string is sent.
    // Writing the receipt again for signing could change its bytes and break the match.
    const std::string receipt = JsonFields::Dump(Wire::StoreReceipt{product, token, now}.Write());
    // Signed with the server key, so the server can tell its store's receipts from made-up ones.
    Wire::StorePurchaseAnswer answer{product, token, receipt, Crypto::HmacSha256Hex(_core.config.serverKey, receipt)};
    return TextResponse(request, http::status::ok, JsonFields::Dump(answer.Write()), "application/json");
  }
  if (path == "details" || path.empty()) {
    // The store page of the game: where "market://details?id=…" leads when the platform has no store.
    return TextResponse(request, http::status::ok,
                        Page("Zarvento Pişti", "<p>Zarvento Pişti mağaza sayfası. Oyunu güncellemek ve "
                                               "değerlendirmek için teşekkürler!</p>"),
                        ContentType(".html"));
  }
  return ErrorResponse(request, http::status::not_found, 5, "not found");
}

}  // namespace Server
