#pragma once

/** Told when a button of a TextInputCont is clicked, on the message thread,
    with the request id the owner gave to the prompt's setup and the button's
    id (PromptAnswer). */
class textmsgListener
{
public:
    virtual ~textmsgListener() = default;

    virtual void textmsgAnswered (int requestId, int buttonId) = 0;
};
