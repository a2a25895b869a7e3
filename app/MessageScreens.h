#pragma once
// Script actions of the direct messages (`do invite USER_ID`: the play invitation that a
// friend row's invite button sends, to the table the player sits at).
class AutomationDriver;
class MessageManager;

void AddMessageActions(AutomationDriver& driver, MessageManager* messages);
