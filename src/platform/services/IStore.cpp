/*
 * Maps a purchase failure reason to fixed text spelled like its enumerator.
 */
#include "platform/services/IStore.h"

const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::Unknown: break;
  }
  // Reached by Unknown and also by a value that matches no enumerator.
  return "Unknown";
}
