// web_audio_worklet.js — the speaker's output inside the browser's audio thread: an
// AudioWorkletProcessor that plays the blocks of samples the page posts to it (the speaker model
// renders them on the page's thread, web_audio.cpp) and tells the page, every block's worth of
// frames of time, how many frames it has played, so the page keeps a few blocks queued ahead and knows
// how far ahead a new block will be heard. When the queue runs dry it plays silence and says so.
// The page loads this source as a Blob URL (site_pack.py puts it into the loader).
class ShiftfightSpeaker extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.reportFrames = options.processorOptions.reportFrames;
    this.blocks = [];
    this.at = 0; // the next sample of blocks[0]
    this.played = 0; // frames taken from blocks
    this.starved = 0; // frames of silence for want of a block
    this.starvedTold = 0;
    this.frames = 0; // frames of time
    this.told = 0;
    this.port.onmessage = (event) => { this.blocks.push(event.data); };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let i = 0;
    while (i < out.length && this.blocks.length) {
      const block = this.blocks[0];
      const n = Math.min(out.length - i, block.length - this.at);
      // Copied by hand: a subarray would be a new object 375 times a second for the audio
      // thread's collector to sweep up.
      for (let k = 0; k < n; k++) out[i + k] = block[this.at + k];
      i += n;
      this.at += n;
      if (this.at === block.length) {
        this.blocks.shift();
        this.at = 0;
      }
    }
    out.fill(0, i);
    this.played += i;
    this.starved += out.length - i;
    this.frames += out.length;
    if (this.frames - this.told >= this.reportFrames) {
      this.told = this.frames;
      // A bare number is the cheapest message; the starved frames come along when they grew.
      if (this.starved === this.starvedTold) this.port.postMessage(this.played);
      else this.port.postMessage({played: this.played, starved: (this.starvedTold = this.starved)});
    }
    return true;
  }
}

registerProcessor('shiftfight-speaker', ShiftfightSpeaker);
