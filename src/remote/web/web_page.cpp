/*
 * Holds the whole web view as one HTML document, with its style and script inline, and builds the
 * copy that is served by putting the log links in. In the browser the script opens the event
 * stream: a snapshot event redraws the figures and the warning, an alarm event sets or clears the
 * red bar and reloads the history, and a screen event gives a version for which the picture is
 * fetched. Taps go the other way, as a POST with the token kept in session storage. The script's
 * JSON keys and paths must stay in step with the server's.
 */
#include "remote/web/web_page.h"

#include <string_view>

namespace remote::web {
namespace {

// The figures' keys are SnapshotJson's (README). The screen image is
// reloaded on each "screen" event; a tap on it, with control unlocked by the
// token, is sent in panel pixels whatever the image's shown size.
constexpr std::string_view kPage = R"PAGE(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Dryer panel</title>
<style>
body{margin:0;font:16px/1.35 system-ui,sans-serif;background:#e8e8e8;color:#111}
header{background:#003c78;color:#fff;padding:.5em .8em;display:flex;justify-content:space-between;align-items:center}
header h1{font-size:1.1em;margin:0}
#link{font-size:.85em;padding:.15em .5em;border-radius:.8em;background:#2a7a2a}
#link.lost{background:#b00}
main{max-width:1120px;margin:auto;padding:.5em;display:grid;gap:.6em;align-items:start}
@media(min-width:960px){main{grid-template-columns:minmax(0,640px) minmax(300px,1fr)}
 #alarm{grid-column:1/-1}#screenbox{grid-column:1;grid-row:2/span 6}main>section:not(#screenbox){grid-column:2}}
section{background:#fff;border-radius:.4em;padding:.5em .7em}
h2{font-size:1em;margin:.1em 0 .4em;color:#003c78}
#alarm{display:none;background:#b00;color:#fff;font-weight:bold;padding:.6em .8em;border-radius:.4em}
#alarm.on{display:block}
#screenbox{padding:0;overflow:hidden;background:#000}
#screen{display:block;width:100%;height:auto;image-rendering:pixelated;touch-action:manipulation}
#screen.control{outline:3px solid #e80;outline-offset:-3px;cursor:crosshair}
table{border-collapse:collapse;width:100%}
td,th{padding:.2em .3em;text-align:left;border-bottom:1px solid #ddd;vertical-align:top}
td.v{text-align:right;font-weight:bold;white-space:nowrap}
#warning.none{color:#666}
#warntext{font-weight:bold;color:#b00}
#help{margin:.3em 0 0;white-space:pre-line}
#history td{font-size:.9em}
a{color:#003c78}
#control input{width:12em}
#control button{margin-left:.3em}
small{color:#555}
</style></head>
<body>
<header><h1>Dryer panel <span id="panelid"></span></h1><span id="link">connecting</span></header>
<main>
<div id="alarm" role="alert"></div>
<section id="screenbox"><img id="screen" src="/api/screen.png" alt="the panel's screen" width="640" height="480"></section>
<section><h2>Figures</h2><table id="figures"><tbody></tbody></table></section>
<section id="warning" class="none"><h2>Warning</h2><div id="warntext">none</div><div id="help"></div></section>
<section><h2>Shutdown history</h2><table id="history"><tbody><tr><td>none</td></tr></tbody></table></section>
<section><h2>Logs</h2><!--LOGS--></section>
<section id="control"><h2>Control</h2>
<small>Taps on the screen reach the panel only with its access token.</small><br>
<input id="token" type="password" autocomplete="off" placeholder="access token">
<button id="unlock" type="button">Unlock</button> <span id="controlstate">locked</span></section>
</main>
<script>
"use strict";
const $=id=>document.getElementById(id);
const esc=s=>String(s).replace(/[&<>"]/g,c=>({"&":"&amp;","<":"&lt;",">":"&gt;",'"':"&quot;"}[c]));
let token=sessionStorage.getItem("panelToken")||"";
function showControl(){const on=token!=="";$("screen").classList.toggle("control",on);
 $("controlstate").textContent=on?"unlocked: taps go to the panel":"locked";$("unlock").textContent=on?"Lock":"Unlock";}
$("unlock").onclick=()=>{token=token?"":$("token").value.trim();$("token").value="";
 if(token)sessionStorage.setItem("panelToken",token);else sessionStorage.removeItem("panelToken");showControl();};
$("screen").onclick=async ev=>{if(!token)return;const r=ev.target.getBoundingClientRect();
 const x=Math.floor((ev.clientX-r.left)*640/r.width),y=Math.floor((ev.clientY-r.top)*480/r.height);
 const res=await fetch("/api/tap",{method:"POST",headers:{"Content-Type":"application/json","Authorization":"Bearer "+token},body:JSON.stringify({x,y})});
 if(res.status===401||res.status===403||res.status===429){const e=await res.json().catch(()=>({}));$("controlstate").textContent=e.error||("refused ("+res.status+")");}};
function num(v,d){return v===null||v===undefined?"–":(typeof v==="number"?v.toFixed(d):v);}
function render(s){const u="°"+(s.temperature_unit||"F");const rows=[];
 rows.push(["Run state",s.run_state||"–"]);if(s.drying_mode)rows.push(["Drying mode",s.drying_mode]);
 for(const p of s.plenums||[])rows.push(["Plenum "+p.number,num(p.temperature,0)+" "+u+" <small>set "+num(p.setpoint,0)+" "+u+(p.burner_on?", burner on":"")+"</small>"]);
 rows.push(["Grain in",s.grain_temp_in==null?"–":s.grain_temp_in+" "+u]);
 rows.push(["Grain out",s.grain_temp_out==null?"–":s.grain_temp_out+" "+u]);
 rows.push(["Moisture in",num(s.moisture_in,1)+" %"]);rows.push(["Moisture out",num(s.moisture_out,1)+" %"]);
 if(s.moisture_setpoint!=null)rows.push(["Moisture setpoint",num(s.moisture_setpoint,1)+" %"]);
 rows.push(["Meter roll",num(s.meter_roll_percent,0)+" %"]);
 $("figures").tBodies[0].innerHTML=rows.map(([k,v])=>"<tr><th>"+esc(k)+"</th><td class=v>"+(k.startsWith("Plenum")?v:esc(v))+"</td></tr>").join("");
 $("panelid").textContent=s.panel_id||"";$("link").textContent=s.link_ok?"live":"no link to the dryer";$("link").classList.toggle("lost",!s.link_ok);
 const w=s.warning;const on=!!w;$("warning").classList.toggle("none",!on);
 $("warntext").textContent=on?w.text+(w.node_name?" ("+w.node_name+")":""):"none";
 $("help").textContent=on?(w.help||[]).join("\n"):"";
 const b=$("alarm");if(on){b.textContent="SHUTDOWN: "+w.text+(w.node_name?" ("+w.node_name+")":"");b.classList.add("on");}
 else if(!s.link_ok){b.textContent="NO LINK TO THE DRYER";b.classList.add("on");}else b.classList.remove("on");}
function alarm(a){const b=$("alarm");const words={shutdown:"SHUTDOWN",link_lost:"NO LINK TO THE DRYER"};
 if(words[a.kind]){b.textContent=words[a.kind]+(a.text?": "+a.text:"")+(a.node_name?" ("+a.node_name+")":"");b.classList.add("on");}
 else b.classList.remove("on");loadHistory();}
async function loadHistory(){try{const h=await (await fetch("/api/history")).json();
 $("history").tBodies[0].innerHTML=h.length?h.slice(0,20).map(e=>"<tr><td>"+esc(e.time)+"</td><td>"+esc(e.node)+"</td><td>"+esc(e.text)+"</td></tr>").join(""):"<tr><td>none</td></tr>";}catch(e){}}
// The first picture comes with the page (so the page has loaded only when
// it has), the later ones as the events say.
$("screen").onload=()=>$("screen").dataset.loaded="1";
if($("screen").complete&&$("screen").naturalWidth>0)$("screen").dataset.loaded="1";
// One picture in flight at a time, and only the latest screen after it: a
// slow phone skips frames instead of queueing them.
let fetching=false,wanted=null;
async function fetchScreens(){while(wanted!==null){const v=wanted;wanted=null;
 try{const r=await fetch("/api/screen.png?v="+v);if(!r.ok)continue;const img=$("screen"),old=img.src;
  img.src=URL.createObjectURL(await r.blob());if(old.startsWith("blob:"))URL.revokeObjectURL(old);}
 catch(e){await new Promise(done=>setTimeout(done,1000));}}fetching=false;}
function screen(v){wanted=v;if(!fetching){fetching=true;fetchScreens();}}
const events=new EventSource("/api/events");
events.addEventListener("screen",e=>screen(JSON.parse(e.data).version));
events.addEventListener("snapshot",e=>render(JSON.parse(e.data)));
events.addEventListener("alarm",e=>alarm(JSON.parse(e.data)));
events.onerror=()=>{$("link").textContent="reconnecting";$("link").classList.add("lost");};
showControl();loadHistory();
</script></body></html>
)PAGE";

// "short_term_log.csv" -> "short term log".
std::string Label(const std::string& file) {
  // Only the last dot counts, so "a.b.csv" would become "a.b". A name without a dot is kept whole,
  // because rfind then returns npos and substr takes everything up to the end.
  std::string label = file.substr(0, file.rfind('.'));
  for (char& c : label) {
    // This changes the shown text only. WebPage still uses the file name with its underscores for
    // the download attribute, so the label can be reworded without touching what the browser is
    // told to save.
    if (c == '_') c = ' ';
  }
  return label;
}

}  // namespace

// Builds the list of links first and then puts it into a fresh copy of the constant page, so calls
// share no state and may run at the same time on several server threads. The server calls this for
// each request of the page, which means that the text is assembled anew every time.
std::string WebPage(const std::vector<LogLink>& logs) {
  std::string links;
  // The links keep the order of `logs`, and nothing is sorted or dropped: an entry given twice is
  // offered twice.
  for (const LogLink& log : logs) {
    // Both strings go into the HTML as they are, so they must hold no quotes, angle brackets or
    // ampersands. The name must also fit the server's route for logs, which takes lower-case
    // letters and underscores only; a name such as "log2" would give a link that no route answers.
    // For the name "short" and the file "short_term_log.csv" the link asks for /api/logs/short.csv
    // and reads "short term log".
    links += "<a href=\"/api/logs/" + log.name + ".csv\" download=\"" + log.file + "\">" +
             Label(log.file) + "</a> (CSV)<br>";
  }
  // With no logs the section would show a bare heading, so it says "none", the same word the page
  // uses for an empty history or warning.
  if (links.empty()) links = "none";
  // The template is a constexpr view of the literal and cannot be edited in place, hence the copy.
  std::string page(kPage);
  constexpr std::string_view kMark = "<!--LOGS-->";
  // The mark must stay in the template exactly as spelled here. If it were missing, find would
  // return npos and replace would throw std::out_of_range instead of serving a page without links.
  // Only the first occurrence is replaced, so the mark must not turn up earlier in the template,
  // for example in the style block.
  page.replace(page.find(kMark), kMark.size(), links);
  return page;
}

}  // namespace remote::web
