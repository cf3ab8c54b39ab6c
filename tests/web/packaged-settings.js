// The web build's data package with other build settings, as a build made for another
// deployment would pack them: the game then reads them exactly as it reads its own. The
// settings file keeps its place and length in the package, since the loader in vantor.js
// knows every file by its offsets; the new text is written without indentation and padded.
'use strict';
const fs = require('fs');
const path = require('path');

const SETTINGS_FILE = '/data/Settings/build.json';

function dataWithBuildSettings(site, change) {
  const loader = fs.readFileSync(path.join(site, 'vantor.js'), 'utf8');
  const entry = new RegExp(`"filename":"${SETTINGS_FILE}","start":(\\d+),"end":(\\d+)`).exec(loader);
  if (!entry) throw new Error(`vantor.js packs no ${SETTINGS_FILE}`);
  const [start, end] = [Number(entry[1]), Number(entry[2])];
  const data = Buffer.from(fs.readFileSync(path.join(site, 'vantor.data')));
  const settings = JSON.parse(data.subarray(start, end).toString('utf8'));
  const text = Buffer.from(JSON.stringify({ ...settings, ...change }), 'utf8');
  if (text.length > end - start) throw new Error('the changed build settings do not fit in the package');
  data.fill(' ', start, end);
  text.copy(data, start);
  return data;
}

module.exports = { dataWithBuildSettings };
